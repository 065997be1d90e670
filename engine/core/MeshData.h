#pragma once
// Triangle mesh data on the CPU: what procedural builders make, what the
// renderer uploads, and what physics and navigation read as level geometry.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // empty or one per position
    std::vector<Vec2> uvs;      // empty or one per position
    std::vector<Color> colors;  // empty or one per position
    // Triangles as index triples, one list per material slot (submesh).
    std::vector<std::vector<std::uint32_t>> submeshes{{}};
    // Bumped whenever the data changes, so an uploaded copy knows to refresh.
    std::uint32_t version = 0;

    std::size_t triangleCount() const {
        std::size_t n = 0;
        for (auto& s : submeshes) n += s.size() / 3;
        return n;
    }
};

using MeshDataPtr = std::shared_ptr<MeshData>;

}  // namespace engine
