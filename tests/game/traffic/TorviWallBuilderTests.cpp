/*
 * Builds walls along a three-point waypoint chain and checks their number, place, turn and size,
 * for an open chain and for a closed loop. The fixture registers a wall template by name and hangs
 * chain and builder on one object; a test then changes the builder's settings and calls
 * BuildWalls, which fills the list of walls that the checks read. Further tests cover resizing,
 * rebuilding, deleting and the two inputs that yield no walls.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"
#include "game/traffic/TorviWallBuilder.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// Three points of a chain: 20 m east, then 30 m north; each faces the next.
class WallBuilderTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The builder is given the template's name, not an object, so the name must be registered
        // before walls are built.
        world().RegisterResource("Wall", [] {
            GameObject* wall = GameObject::Create("Wall");
            wall->AddComponent<engine::BoxCollider>();
            return wall;
        });
        engine::BuildScope scope;
        chain = GameObject::Create("Track");
        holder = chain->AddComponent<Waypoints_Holder>();
        const Vec3 at[] = {{0, 0, 0}, {20, 0, 0}, {20, 0, 30}};
        // The last yaw points from (20, 30) back to the first point: atan2(-20, -30) is -146.3
        // degrees. Only a closed loop uses it.
        const float yaw[] = {90, 0, -146.3f};
        for (int i = 0; i < 3; ++i) {
            Waypoint* p = holder->checkRay(at[i]);
            p->transform().setRotation(Quat::Euler(0, yaw[i], 0));
        }
        builder = chain->AddComponent<TorviWallBuilder>([&](TorviWallBuilder& b) {
            b.wayholder = holder;
            b.wallMesh = "Wall";
            b.WeightWall = 0.4f;
            b.HeigthWall = 1.5f;
        });
    }

    GameObject* chain = nullptr;
    Waypoints_Holder* holder = nullptr;
    TorviWallBuilder* builder = nullptr;
};

// The three lists run in parallel, with one element for each expected wall in chain order.
struct WallCase {
    const char* name;
    bool loop;
    std::vector<Vec3> middles;
    std::vector<float> lengths, yaws;
};

class WallLayout : public WallBuilderTest, public ::testing::WithParamInterface<WallCase> {};

}  // namespace

TEST_P(WallLayout, AWallStandsMidwayBetweenEachPointAndTheNextTurnedLikeTheFirst) {
    const WallCase& c = GetParam();
    builder->loopWall = c.loop;
    builder->BuildWalls();
    ASSERT_EQ(builder->walls.size(), c.middles.size());
    for (std::size_t i = 0; i < c.middles.size(); ++i) {
        engine::Transform& wall = builder->walls[i]->transform();
        EXPECT_LT((wall.position() - c.middles[i]).length(), 0.01f) << "wall " << i;
        EXPECT_EQ(wall.parent(), &chain->transform()) << "parented like its first point";
        // Compared as an angle difference, because -146.3 and 213.7 degrees are the same turn.
        EXPECT_NEAR(engine::DeltaAngle(wall.eulerAngles().y, c.yaws[i]), 0, 0.1f) << "wall " << i;
        const Vec3 scale = wall.localScale();
        EXPECT_NEAR(scale.x, 0.4f, 1e-4f);
        EXPECT_NEAR(scale.y, 1.5f, 1e-4f);
        EXPECT_NEAR(scale.z, c.lengths[i], 0.01f) << "as long as the gap";
    }
}

// Three points give two walls when open and three when closed. The closing wall spans (20, 30) to
// (0, 0), so it is sqrt(400 + 900) = 36.06 m long with its middle at (10, 15).
INSTANTIATE_TEST_SUITE_P(
    WallBuilder, WallLayout,
    ::testing::Values(WallCase{"Open", false, {{10, 0, 0}, {20, 0, 15}}, {20, 30}, {90, 0}},
                      WallCase{"Loop",
                               true,
                               {{10, 0, 0}, {20, 0, 15}, {10, 0, 15}},
                               {20, 30, 36.06f},
                               {90, 0, -146.3f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallBuilderTest, NewSettingsResizeTheWallsAndABuildReplacesTheLastOne) {
    builder->BuildWalls();
    // The reference turns false once its object is destroyed, which is how the rebuild is shown to
    // remove the old wall.
    const engine::Ref<GameObject> first(builder->walls.front().get());
    builder->WeightWall = 1;
    builder->HeigthWall = 3;
    builder->ChangeSettings();
    // ChangeSettings works on the standing walls: width and height are new, while the length along
    // z stays the gap's 20 m.
    EXPECT_EQ(builder->walls.front()->transform().localScale(), (Vec3{1, 3, 20}));
    EXPECT_EQ(builder->walls.back()->transform().localScale(), (Vec3{1, 3, 30}));
    builder->BuildWalls();
    EXPECT_FALSE(first) << "built twice, the old walls went";
    EXPECT_EQ(builder->walls.size(), 2u);
    // Walls left over from the first build would make this seven.
    EXPECT_EQ(chain->transform().childCount(), 5) << "three points and two walls";
    builder->DeleteWalls();
    EXPECT_TRUE(builder->walls.empty());
    EXPECT_EQ(chain->transform().childCount(), 3);
}

TEST_F(WallBuilderTest, NoTemplateOrNoChainBuildsNothingAndSaysSo) {
    engine::LogCapture log;
    builder->wallMesh = "NoSuchWall";
    builder->BuildWalls();
    EXPECT_TRUE(builder->walls.empty());
    EXPECT_TRUE(log.contains("TorviWallBuilder: no wall template \"NoSuchWall\"; no walls built"));
    // The template is put back first, so that the missing chain is the only reason left for
    // building nothing.
    builder->wallMesh = "Wall";
    builder->wayholder = nullptr;
    builder->BuildWalls();
    EXPECT_TRUE(builder->walls.empty());
    EXPECT_TRUE(log.containsPart("has no waypoint chain"));
}
