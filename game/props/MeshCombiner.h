#pragma once
// Merges the meshes of everything below its object into its own mesh at
// creation (one draw and one collider for a cluster of static props): the
// parts' objects go, the object keeps its place under its parent.
#include "engine/core/Component.h"

class MeshCombiner : public engine::Component {
public:
    void Awake() override;
};
