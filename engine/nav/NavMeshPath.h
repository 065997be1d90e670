#pragma once
// A path over the navigation mesh: the corners to steer through and how far
// the search got.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    Complete,  // the corners end at the destination
    Partial,   // the destination is unreachable; the corners end as close to it as the mesh allows
    Invalid,   // no path: a point lies off the mesh, or nothing was computed yet
};

struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

}  // namespace engine
