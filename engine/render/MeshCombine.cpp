#include "engine/render/MeshCombine.h"

namespace engine {
namespace {

void AppendVertices(MeshData& out, const MeshData& in, const Mat4& m) {
    for (std::size_t i = 0; i < in.positions.size(); ++i) {
        out.positions.push_back(m.MultiplyPoint(in.positions[i]));
        out.normals.push_back(i < in.normals.size() ? m.MultiplyVector(in.normals[i]).normalized()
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
        auto base = std::uint32_t(out->positions.size());
        AppendVertices(*out, *part.mesh, part.transform);
        for (int s = 0; s < int(part.mesh->submeshes.size()); ++s) {
            if (part.subMeshIndex >= 0 && s != part.subMeshIndex) continue;
            if (!mergeSubMeshes) out->submeshes.emplace_back();
            auto& dst = out->submeshes.back();
            for (std::uint32_t index : part.mesh->submeshes[s]) dst.push_back(base + index);
        }
    }
    if (out->submeshes.empty()) out->submeshes.emplace_back();
    ++out->version;
    return out;
}

}  // namespace engine
