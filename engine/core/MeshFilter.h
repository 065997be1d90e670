#pragma once
// The mesh an object shows (and that mesh colliders and the navigation mesh
// builder can read). The renderer draws it with the object's MeshRenderer
// materials, or with its vertex colours when there is none.
#include "engine/core/Component.h"
#include "engine/core/MeshData.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshDataPtr mesh;
};

}  // namespace engine
