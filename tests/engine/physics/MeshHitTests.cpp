// Ray hits on mesh colliders say where on the mesh they landed, and ray-only
// meshes ride on moving bodies as exact surfaces that nothing else touches.
#include <gtest/gtest.h>

#include "engine/core/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace engine;

namespace {

constexpr int kPaintLayer = 9;

// A unit square in the XY plane facing -Z (two triangles, uv = position + 0.5), and
// behind it, 1 m further along +Z, a second square in a submesh of its own whose
// uv runs over the right half of the texture only. A triangle with a bad index
// sits between them in the first submesh.
MeshDataPtr TwoSquares() {
    auto m = std::make_shared<MeshData>();
    m->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
                    {-1, -1, 1},       {1, -1, 1},       {1, 1, 1},       {-1, 1, 1}};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    m->submeshes = {{0, 2, 1, 0, 3, 2, 0, 1, 99}, {4, 6, 5, 4, 7, 6}};
    return m;
}

bool Near(Vec2 a, Vec2 b, float tol = 1e-3f) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

}  // namespace

class MeshHitTest : public testing_support::PhysicsTestWorld {};

TEST_F(MeshHitTest, AHitOnAStaticMeshNamesItsTriangleAndTextureCoordinate) {
    // Turned half round and doubled: the front square now faces +Z, 2 m wide, at z = 5.
    GameObject* go = GameObject::Create("mesh");
    go->transform().setPosition({0, 0, 5});
    go->transform().setRotation(Quat::Euler(0, 180, 0));
    go->transform().setLocalScale({2, 2, 2});
    go->AddComponent<MeshFilter>()->mesh = TwoSquares();
    go->AddComponent<MeshCollider>();
    struct Case {
        Vec3 origin;
        int triangle;
        Vec2 uv;
    };
    // Rays along -Z from z = 10. Seen from +Z after the turn, mesh x runs to world -x.
    const Case cases[] = {
        {{-0.2f, 0, 10}, 0, {0.6f, 0.5f}},      // right of the centre: triangle 0
        {{-0.6f, -0.8f, 10}, 0, {0.8f, 0.1f}},  // lower right of the mesh: triangle 0
        {{0.6f, 0.8f, 10}, 1, {0.2f, 0.9f}},    // upper left: triangle 1
        // Outside the front square: through to the back one (after the bad triangle,
        // which keeps its number, so the back square's first is number 3).
        {{1.5f, 0, 10}, 4, {0.5f + 0.5f * 0.125f, 0.5f}},
        {{-1.5f, -1.5f, 10}, 3, {0.5f + 0.5f * 0.875f, 0.125f}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, Vec3::back(), hit, 100)) << c.origin.x;
        EXPECT_EQ(hit.triangleIndex, c.triangle) << c.origin.x << "," << c.origin.y;
        EXPECT_TRUE(Near(hit.textureCoord, c.uv))
            << c.origin.x << "," << c.origin.y << ": " << hit.textureCoord.x << ","
            << hit.textureCoord.y;
        Vec3 w = hit.barycentricCoordinate;
        EXPECT_NEAR(w.x + w.y + w.z, 1.0f, 1e-4f);
    }
}

TEST_F(MeshHitTest, BoxesAndMeshesChangedSinceTheirShapeWasMadeTellNoTriangle) {
    StaticBox({0, 0, 5}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward(), hit, 100));
    EXPECT_EQ(hit.triangleIndex, -1);

    GameObject* go = GameObject::Create("mesh");
    go->transform().setPosition({10, 0, 5});
    MeshDataPtr mesh = TwoSquares();
    go->AddComponent<MeshCollider>([&](MeshCollider& m) { m.sharedMesh = mesh; });
    mesh->submeshes[0].clear();  // the collider's triangles no longer match the mesh
    ++mesh->version;
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, Vec3::forward(), hit, 100));
    EXPECT_EQ(hit.triangleIndex, -1);
}

class RaycastOnlyMeshTest : public testing_support::PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        // A body with a small box of its own, and a ray-only mesh much larger than it.
        body_ = GameObject::Create("car");
        body_->transform().setPosition({0, 0, 5});
        body_->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        rb_ = body_->AddComponent<Rigidbody>([](Rigidbody& r) { r.useGravity = false; });
        surface_ = GameObject::Create("surface", &body_->transform());
        surface_->setLayer(kPaintLayer);
        surface_->transform().setLocalScale({4, 4, 4});
        surface_->AddComponent<MeshCollider>([](MeshCollider& m) {
            m.sharedMesh = TwoSquares();
            m.raycastOnly = true;
        });
    }

    GameObject* body_ = nullptr;
    Rigidbody* rb_ = nullptr;
    GameObject* surface_ = nullptr;
};

TEST_F(RaycastOnlyMeshTest, RaysMeetTheExactMeshOnAMovingBody) {
    // Beside the front square a hull would be hit at z = 7, on its slanted side; the mesh
    // has nothing there and the ray goes on to the back square at z = 9.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, Vec3::forward(), hit, 100, 1 << kPaintLayer));
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, 3);
    EXPECT_EQ(hit.rigidbody.get(), rb_);

    // It follows the body.
    body_->transform().setPosition({20, 0, 5});
    RunFrames(1);
    ASSERT_TRUE(Physics::Raycast({20.4f, 0, 0}, Vec3::forward(), hit, 100, 1 << kPaintLayer));
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_TRUE(Near(hit.textureCoord, {0.6f, 0.5f}));
    EXPECT_FALSE(Physics::Raycast({20, 1.9f, 0}, Vec3::forward(), 100, ~(1 << kPaintLayer)));
}

namespace {
class ContactCounter : public Component {
public:
    int calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnCollisionEnter(const Collision&) override { ++calls; }
};
}  // namespace

TEST_F(RaycastOnlyMeshTest, NothingElseSeesOrTouchesIt) {
    Physics::setGravity({0, 0, 0});
    auto* carLog = body_->AddComponent<ContactCounter>();
    // A ball flies through the front square (only the body's small box could stop it).
    Rigidbody* ball = BodySphere({1.5f, 1.5f, 3}, 0.3f);
    auto* ballLog = ball->gameObject().AddComponent<ContactCounter>();
    ball->setVelocity({0, 0, 5});
    RunSeconds(0.8f);
    EXPECT_GT(ball->transform().position().z, 6.5f);
    EXPECT_EQ(carLog->calls + ballLog->calls, 0);
    EXPECT_TRUE(Physics::OverlapSphere({-1.5f, -1.5f, 5}, 0.5f, Layers::kAll,
                                       QueryTriggerInteraction::Collide)
                    .empty());
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast({-1.5f, -1.5f, 0}, 0.2f, Vec3::forward(), hit, 6));
}
