/*
 * Checks mesh building, combining, skinning, material copies and particles on the data they leave
 * in memory; the tests add no renderer to the world. The combining and skinning cases start from
 * primitive shapes and compare the result with that source by vertex or index. The skinning and
 * particle cases depend on the order of calls: bind before moving the bone, play before counting.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/MeshCombine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class MeshToolTest : public testing_support::TestWorld {};

TEST_F(MeshToolTest, PrimitivesHaveConsistentVertexData) {
    for (PrimitiveType t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                            PrimitiveType::Plane, PrimitiveType::Quad}) {
        MeshDataPtr m = primitives::Make(t);
        ASSERT_FALSE(m->positions.empty());
        EXPECT_EQ(m->normals.size(), m->positions.size());
        EXPECT_EQ(m->uvs.size(), m->positions.size());
        EXPECT_EQ(m->colors.size(), m->positions.size());
        EXPECT_EQ(m->submeshes[0].size() % 3, 0u);
        for (auto i : m->submeshes[0]) ASSERT_LT(i, m->positions.size());
    }
}

TEST_F(MeshToolTest, CombineKeepsSubmeshesApartUnlessMerged) {
    MeshDataPtr cube = primitives::Cube();
    std::vector<CombineInstance> parts = {{cube, Mat4::TRS({0, 0, 0}, {}, {1, 1, 1})},
                                          {cube, Mat4::TRS({5, 0, 0}, {}, {1, 1, 1})}};
    MeshDataPtr merged = CombineMeshes(parts, true);
    EXPECT_EQ(merged->submeshes.size(), 1u);
    EXPECT_EQ(merged->positions.size(), cube->positions.size() * 2);
    EXPECT_EQ(merged->triangleCount(), cube->triangleCount() * 2);
    // The second part's vertices follow the first's, so its vertex 0 sits at
    // cube->positions.size() and carries the shift of 5.
    EXPECT_NEAR(merged->positions[cube->positions.size()].x, cube->positions[0].x + 5, 1e-5);
    MeshDataPtr apart = CombineMeshes(parts, false);
    EXPECT_EQ(apart->submeshes.size(), 2u);
    // Separate submeshes still share one vertex array, so the second part's indices are raised by
    // the first part's vertex count.
    EXPECT_EQ(apart->submeshes[1][0], cube->submeshes[0][0] + cube->positions.size());
}

// A stretched, turned box: every face normal must stay square to its face.
TEST_F(MeshToolTest, CombinedNormalsStaySquareToUnevenlyScaledFaces) {
    MeshDataPtr cube = primitives::Cube();
    for (Vec3 scale : {Vec3{4, 1, 0.5f}, Vec3{-2, 1, 1}}) {
        MeshDataPtr m = CombineMeshes({{cube, Mat4::TRS({1, 2, 3}, Quat::Euler(0, 30, 0), scale)}});
        const auto& idx = m->submeshes[0];
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = m->positions[idx[t]], b = m->positions[idx[t + 1]],
                 c = m->positions[idx[t + 2]];
            Vec3 face = Cross(b - a, c - a).normalized();
            Vec3 n = m->normals[idx[t]];
            // A value of 1 needs a normal of unit length as well as the right line. The sign is
            // left to the next check, because the mirroring scale of -2 can turn the winding
            // round, and the cross product with it.
            EXPECT_NEAR(std::fabs(Dot(face, n)), 1.0f, 1e-4f) << t;
            // And it points out of the box, away from its centre.
            EXPECT_GT(Dot(n, (a + b + c) * (1.0f / 3) - Vec3{1, 2, 3}), 0) << t;
        }
    }
}

TEST_F(MeshToolTest, SkinnedVerticesFollowTheirBones) {
    GameObject* body = GameObject::Create("body");
    GameObject* bone = GameObject::Create("bone", &body->transform());
    auto* smr = body->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = primitives::Quad();
    smr->SetBones({&bone->transform()});
    smr->boneWeights.assign(smr->sharedMesh->positions.size(), BoneWeight{});
    // Records the bone's present pose as the rest pose. It has to come before the move below: the
    // vertices then rise by the bone's 2 units, while binding after the move would leave them
    // where they are.
    smr->BindCurrentPose();
    bone->transform().setLocalPosition({0, 2, 0});
    const MeshDataPtr& skinned = smr->Skin();
    EXPECT_NEAR(skinned->positions[0].y, smr->sharedMesh->positions[0].y + 2, 1e-5);
}

TEST_F(MeshToolTest, MaterialAccessGivesTheRendererItsOwnCopy) {
    auto shared = Material::Create(Color(1, 0, 0, 1));
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, "a", shared);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube, "b", shared);
    // material() gives a's renderer a private copy, so the shared material that b uses stays red.
    a->GetComponent<MeshRenderer>()->material()->color = Color(0, 1, 0, 1);
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial()->color, Color(1, 0, 0, 1));
}

TEST_F(MeshToolTest, ParticlesPlayAndStopWithChildren) {
    GameObject* root = GameObject::Create("fx");
    GameObject* child = GameObject::Create("sparks", &root->transform());
    // Set inside the callback so that the flag is in place before the system could start by
    // itself; Play() below must be what starts it.
    auto* parentPs = root->AddComponent<ParticleSystem>([](Component& c) {
        static_cast<ParticleSystem&>(c).main.playOnAwake = false;
    });
    auto* childPs = child->AddComponent<ParticleSystem>([](Component& c) {
        static_cast<ParticleSystem&>(c).main.playOnAwake = false;
    });
    childPs->emission.rateOverTime = 100;
    parentPs->Play();
    EXPECT_TRUE(childPs->isPlaying());
    RunFrames(10);
    EXPECT_GT(childPs->particleCount(), 0);
    parentPs->Stop();
    EXPECT_FALSE(childPs->isPlaying());
    // Particles still alive at Stop() get 60 frames to run out; the count is not checked before
    // that.
    RunFrames(60);
    EXPECT_EQ(childPs->particleCount(), 0);
}
