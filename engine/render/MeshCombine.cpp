/*
 * Bakes each part's transform into its vertices and appends them to one mesh, shifting the indices
 * to match. Submeshes are either merged into one or kept apart in order.
 */
#include "engine/render/MeshCombine.h"

#include <cmath>

namespace engine {
namespace {

// Normals go through the inverse transpose, so they stay upright on faces
// of parts that are scaled unevenly and turned.
Vec3 TransformNormal(const Mat4& m, Vec3 n) {
    // With x scaled by 2, a normal of (0.71, 0.71, 0) becomes (0.71, 1.41, 0), then (0.45, 0.89,
    // 0) once normalised, leaning away from the stretched axis.
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    // Cofactors: proportional to the inverse transpose (the determinant drops out on normalising).
    Vec3 out{(e * i - f * h) * n.x + (f * g - d * i) * n.y + (d * h - e * g) * n.z,
             (c * h - b * i) * n.x + (a * i - c * g) * n.y + (b * g - a * h) * n.z,
             (b * f - c * e) * n.x + (c * d - a * f) * n.y + (a * e - b * d) * n.z};
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Cofactors equal the inverse transpose times the determinant, so a mirroring transform would
    // otherwise turn the normal around.
    if (det < 0) out = -out;
    return out.normalized();
}

void AppendVertices(MeshData& out, const MeshData& in, const Mat4& m) {
    for (std::size_t i = 0; i < in.positions.size(); ++i) {
        out.positions.push_back(m.MultiplyPoint(in.positions[i]));
        // Missing attributes get defaults so that the arrays stay as long as positions; a gap
        // would shift the attributes of later parts.
        out.normals.push_back(i < in.normals.size() ? TransformNormal(m, in.normals[i])
                                                    : Vec3::up());
        out.uvs.push_back(i < in.uvs.size() ? in.uvs[i] : Vec2{});
        out.colors.push_back(i < in.colors.size() ? in.colors[i] : Color::white());
    }
}

}  // namespace

MeshDataPtr CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    auto out = std::make_shared<MeshData>();
    out->submeshes.clear();
    if (mergeSubMeshes) out->submeshes.emplace_back();
    for (const CombineInstance& part : parts) {
        if (!part.mesh) continue;
        // Taken before appending: after a part of 4 vertices, the next part's indices 0, 1, 2
        // become 4, 5, 6. The part's vertices are all copied even if one submesh is picked, so its
        // indices need no other remapping.
        auto base = std::uint32_t(out->positions.size());
        AppendVertices(*out, *part.mesh, part.transform);
        for (int s = 0; s < int(part.mesh->submeshes.size()); ++s) {
            if (part.subMeshIndex >= 0 && s != part.subMeshIndex) continue;
            if (!mergeSubMeshes) out->submeshes.emplace_back();
            auto& dst = out->submeshes.back();
            for (std::uint32_t index : part.mesh->submeshes[s]) dst.push_back(base + index);
        }
    }
    // Without merging, having no usable parts would leave no submesh at all.
    if (out->submeshes.empty()) out->submeshes.emplace_back();
    ++out->version;
    return out;
}

}  // namespace engine
