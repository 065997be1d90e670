#pragma once
// GPU copies of CPU meshes, made on first draw and refreshed when the mesh's
// version changes. Entries of meshes that were freed are dropped in Sweep().
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/MeshData.h"

namespace engine {

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    std::uint32_t version = 0;
    std::weak_ptr<MeshData> source;
    struct Range {
        std::uint32_t first = 0, count = 0;
    };
    std::vector<Range> submeshes;
    Vec3 boundsCentre;  // local bounding sphere, for culling
    float boundsRadius = 0;
};

class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The uploaded mesh (uploading or refreshing it first); null for an empty mesh.
    const GpuMesh* Get(const MeshDataPtr& mesh);
    void Sweep();
    std::size_t size() const { return meshes_.size(); }

private:
    void Upload(GpuMesh& gpu, const MeshData& mesh);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::vector<float> scratch_;
    std::vector<std::uint32_t> indexScratch_;
};

}  // namespace engine
