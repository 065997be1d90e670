/*
 * Poses a mesh on the CPU. SetBones fills the bone list, BindCurrentPose records where the mesh
 * sits relative to each bone, and Skin blends every vertex into a world-space copy that this
 * object reuses. Bones must be set before binding, which sizes bindposes to match them.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& boneTransforms) {
    bones.clear();
    // A null keeps its slot, so the bone indices in boneWeights still line up.
    for (Transform* t : boneTransforms) bones.push_back(t ? &t->gameObject() : nullptr);
}

void SkinnedMeshRenderer::BindCurrentPose() {
    Mat4 self = transform().localToWorldMatrix();
    bindposes.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
        bindposes[i] = bones[i] ? bones[i]->transform().worldToLocalMatrix() * self : Mat4{};
}

const MeshDataPtr& SkinnedMeshRenderer::Skin() {
    if (!sharedMesh) return skinned_;
    const MeshData& src = *sharedMesh;
    MeshData& dst = *skinned_;
    Mat4 self = transform().localToWorldMatrix();
    boneMatrices_.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Mat4 bind = i < bindposes.size() ? bindposes[i] : Mat4{};
        // For a bone that has not moved since binding, its matrix and inverse cancel, leaving the
        // renderer's matrix of that moment.
        boneMatrices_[i] = bones[i] ? bones[i]->transform().localToWorldMatrix() * bind : self;
    }
    dst.positions.resize(src.positions.size());
    dst.normals.resize(src.positions.size());
    for (std::size_t v = 0; v < src.positions.size(); ++v) {
        Vec3 p{}, n{};
        Vec3 sp = src.positions[v];
        Vec3 sn = v < src.normals.size() ? src.normals[v] : Vec3::up();
        if (v >= boneWeights.size() || boneMatrices_.empty()) {
            p = self.MultiplyPoint(sp);
            n = self.MultiplyVector(sn);
        } else {
            const BoneWeight& w = boneWeights[v];
            for (int k = 0; k < 4; ++k) {
                if (w.weight[k] <= 0) continue;
                // A negative index becomes huge in this cast, fails the range test and falls back
                // to self.
                std::size_t b = std::size_t(w.boneIndex[k]);
                const Mat4& m = b < boneMatrices_.size() ? boneMatrices_[b] : self;
                // Weights are used as given, so they need to add up to 1.
                p += m.MultiplyPoint(sp) * w.weight[k];
                n += m.MultiplyVector(sn) * w.weight[k];
            }
        }
        dst.positions[v] = p;
        dst.normals[v] = n.normalized();
    }
    if (dst.uvs.size() != src.uvs.size()) dst.uvs = src.uvs;
    if (dst.colors.size() != src.colors.size() || dst.submeshes != src.submeshes) {
        dst.colors = src.colors;
        dst.submeshes = src.submeshes;
    }
    // The pointer returned stays the same, so the version is what shows that the contents changed.
    ++dst.version;
    return skinned_;
}

}  // namespace engine
