#pragma once
// A mesh bent by bones: each vertex follows up to four bones by weight. The
// bind poses are the inverse bone matrices at the moment the mesh was bound,
// relative to the renderer. Skinned on the CPU into world space each frame.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{1, 0, 0, 0};
};

class SkinnedMeshRenderer : public Component {
public:
    MeshDataPtr sharedMesh;
    std::vector<BoneWeight> boneWeights;  // one per vertex of sharedMesh
    std::vector<Mat4> bindposes;           // one per bone
    // The bone objects (their transforms pose the mesh); handles, as bones can be destroyed.
    std::vector<Ref<GameObject>> bones;
    Ref<GameObject> rootBone;
    void SetBones(const std::vector<Transform*>& boneTransforms);
    std::vector<MaterialPtr> materials;

    // Binds the current bone poses: bindposes[i] = bone[i]^-1 * this object's matrix.
    void BindCurrentPose();
    // The mesh as the bones pose it, in world space (refreshed by the render system).
    const MeshDataPtr& Skin();

private:
    MeshDataPtr skinned_ = std::make_shared<MeshData>();
    std::vector<Mat4> boneMatrices_;
};

}  // namespace engine
