#pragma once
// The answer of a point query on the navigation mesh.
#include "engine/core/Math.h"

namespace engine {

struct NavMeshHit {
    Vec3 position;
    // For edge queries: the direction from the edge into the mesh; else up.
    Vec3 normal = Vec3::up();
    float distance = 0;
    bool hit = false;
};

}  // namespace engine
