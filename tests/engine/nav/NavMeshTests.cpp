#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

namespace {

using engine::Mat4;
using engine::MeshData;
using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Quat;
using engine::Vec3;

// A flat quad from (x0, z0) to (x1, z1) at height y.
void AddQuad(MeshData& m, float x0, float z0, float x1, float z1, float y) {
    auto base = std::uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    m.submeshes[0].insert(m.submeshes[0].end(),
                          {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A solid block standing on the floor: its sides stop the walkable surface.
void AddBlock(MeshData& m, float x0, float z0, float x1, float z1, float height) {
    AddQuad(m, x0, z0, x1, z1, height);
    auto wall = [&](Vec3 a, Vec3 b) {
        auto base = std::uint32_t(m.positions.size());
        m.positions.insert(m.positions.end(),
                           {a, b, b + Vec3{0, height, 0}, a + Vec3{0, height, 0}});
        m.submeshes[0].insert(m.submeshes[0].end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    wall({x0, 0, z0}, {x1, 0, z0});
    wall({x1, 0, z0}, {x1, 0, z1});
    wall({x1, 0, z1}, {x0, 0, z1});
    wall({x0, 0, z1}, {x0, 0, z0});
}

// A 40 x 40 m yard with a 20 x 4 m wall in the middle, and a separate
// 10 x 10 m island 30 m east of it that no path reaches.
class NavMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        yard_ = new MeshData;
        // The floor leaves out the wall's footprint, as level ground does under
        // buildings: Recast sees a hollow block, not a solid one.
        AddQuad(*yard_, 0, 0, 40, 18, 0);
        AddQuad(*yard_, 0, 22, 40, 40, 0);
        AddQuad(*yard_, 0, 18, 10, 22, 0);
        AddQuad(*yard_, 30, 18, 40, 22, 0);
        AddBlock(*yard_, 10, 18, 30, 22, 3);
        AddQuad(*yard_, 70, 10, 80, 20, 0);
        mesh_ = new NavMesh;
        ASSERT_TRUE(mesh_->Build({{yard_, Mat4{}}}));
    }
    static void TearDownTestSuite() {
        delete mesh_;
        delete yard_;
    }
    static MeshData* yard_;
    static NavMesh* mesh_;
};
MeshData* NavMeshTest::yard_ = nullptr;
NavMesh* NavMeshTest::mesh_ = nullptr;

TEST_F(NavMeshTest, SamplePositionFindsTheSurfaceOnlyWithinTheRadius) {
    struct Case {
        Vec3 point;
        float radius;
        bool found;
    };
    const Case cases[] = {
        {{5, 1, 5}, 2, true},       // 1 m above the yard
        {{5, 1, 5}, 0.5f, false},   // the surface is 1 m away
        {{5, 0, -3}, 5, true},      // beside the yard, within reach of its edge
        {{5, 0, -30}, 5, false},    // far outside
        {{20, 0, 20}, 1, false},    // inside the wall
        {{75, 0.5f, 15}, 1, true},  // on the island
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(mesh_->SamplePosition(c.point, c.radius, hit), c.found)
            << c.point.x << "," << c.point.y << "," << c.point.z << " r " << c.radius;
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.y, 0, 0.3f);
            EXPECT_LE(hit.distance, c.radius);
        }
    }
}

TEST_F(NavMeshTest, PathAcrossOpenGroundIsCompleteAndStraight) {
    NavMeshPath path;
    ASSERT_TRUE(mesh_->CalculatePath({5, 0, 5}, {35, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.corners.front().x, 5, 0.5f);
    EXPECT_NEAR(path.corners.back().x, 35, 0.5f);
}

TEST_F(NavMeshTest, PathAroundTheWallTurnsAtItsEnds) {
    NavMeshPath path;
    ASSERT_TRUE(mesh_->CalculatePath({20, 0, 12}, {20, 0, 28}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        float x = path.corners[i].x;
        EXPECT_TRUE(x < 10.5f || x > 29.5f) << "corner " << i << " at x " << x;
    }
    EXPECT_NEAR(path.corners.back().z, 28, 0.5f);
}

TEST_F(NavMeshTest, PathToTheIslandIsPartialAndStopsShort) {
    NavMeshPath path;
    ASSERT_TRUE(mesh_->CalculatePath({5, 0, 15}, {75, 0, 15}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, 41);
}

TEST_F(NavMeshTest, PathFromOffTheMeshIsInvalid) {
    NavMeshPath path;
    path.corners.push_back({1, 2, 3});
    EXPECT_FALSE(mesh_->CalculatePath({5, 0, -50}, {35, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, ClosestEdgeIsTheNearestBoundary) {
    NavMeshHit hit;
    // 3 m from the south edge of the yard (which the agent radius pulls in by 1 m).
    ASSERT_TRUE(mesh_->FindClosestEdge({25, 0, 3}, hit));
    EXPECT_NEAR(hit.position.z, 1, 0.6f);
    EXPECT_NEAR(hit.distance, 2, 0.6f);
    EXPECT_GT(hit.normal.z, 0.9f);  // points back into the mesh
    // Next to the wall the wall is nearer than any yard edge.
    ASSERT_TRUE(mesh_->FindClosestEdge({20, 0, 15}, hit));
    EXPECT_NEAR(hit.position.z, 17, 0.6f);
    EXPECT_FALSE(mesh_->FindClosestEdge({5, 0, -50}, hit));
}

TEST(NavMeshBuild, PlacesSourcesByTheirTransform) {
    MeshData floor;
    AddQuad(floor, 0, 0, 10, 10, 0);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build({{&floor, Mat4::TRS({100, 5, 0}, Quat::identity(), Vec3::one())}}));
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition({105, 5, 5}, 1, hit));
    EXPECT_NEAR(hit.position.y, 5, 0.3f);
    EXPECT_FALSE(mesh.SamplePosition({5, 0, 5}, 1, hit));
}

TEST(NavMeshBuild, NothingWalkableLeavesAnEmptyMeshThatAnswersNo) {
    engine::LogCapture log;
    MeshData wallOnly;
    wallOnly.positions = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    wallOnly.submeshes = {{0, 1, 2, 0, 1, 7}};  // the second triangle points past the vertices
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build({{&wallOnly, Mat4{}}, {nullptr, Mat4{}}}));
    EXPECT_FALSE(mesh.isBuilt());
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(mesh.SamplePosition({5, 0, 5}, 10, hit));
    EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_FALSE(mesh.FindClosestEdge({0, 0, 0}, hit));
}

TEST(NavMeshSystemTest, ASceneThatBakesNoMeshDropsTheOldOne) {
    engine::World world;
    world.RegisterScene(0, "baking", [](engine::World& w) {
        MeshData floor;
        AddQuad(floor, 0, 0, 10, 10, 0);
        auto mesh = std::make_unique<NavMesh>();
        mesh->Build({{&floor, Mat4{}}});
        engine::NavMeshSystem::Of(w).setMesh(std::move(mesh));
    });
    world.RegisterScene(1, "plain", [](engine::World&) {});
    world.setFixedFrameTime(0.02f);
    world.LoadScene(0);
    world.Frame();
    auto* sys = world.GetSystem<engine::NavMeshSystem>();
    ASSERT_NE(sys, nullptr);
    ASSERT_NE(sys->mesh(), nullptr);
    world.LoadScene(1);
    world.Frame();
    EXPECT_EQ(sys->mesh(), nullptr);
}

}  // namespace
