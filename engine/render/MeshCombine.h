#pragma once
// Merges meshes into one (fewer draws for static scenery, and the driver
// character's parts into one skinned body).
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

namespace engine {

struct CombineInstance {
    MeshDataPtr mesh;
    Mat4 transform;     // into the combined mesh's space
    int subMeshIndex = -1;  // -1: every submesh
};

// mergeSubMeshes: every triangle into one submesh; otherwise one submesh per
// (instance, submesh) in order, so material slots can follow.
MeshDataPtr CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true);

}  // namespace engine
