#include <gtest/gtest.h>

#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "content/city/ParkedCarSpot.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The city is built once into one world; each test reads what it holds.
class OpenWorldTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        world().RegisterScene(2, "OpenWorld", city::BuildOpenWorld);
        world().LoadScene(2);
        Frame();
    }
    const city::LevelData& level() const { return city::CityLevel(); }
    std::size_t Children(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->transform().childCount() : 0;
    }
};

TEST_F(OpenWorldTest, BuildsTheNamedObjectsTheGameLooksUp) {
    ASSERT_NE(GameObject::Find("SPAWNPOS"), nullptr);
    EXPECT_EQ(GameObject::Find("SPAWNPOS")->transform().position(), level().SPAWNPOS.position);
    for (int d = 1; d <= 5; ++d) {
        std::string name = "map" + std::to_string(d);
        EXPECT_GT(Children(name.c_str()), 0u) << name;
    }
    EXPECT_EQ(GameObject::Find("map0"), nullptr);
    EXPECT_EQ(Children("SpawnPoints"), 6u);
    EXPECT_EQ(Children("WaterPoints"), 8u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Water").size(), level().water.size());
    EXPECT_EQ(Children("Race0"), level().waypointChains[0].waypoints.size());
    EXPECT_NE(GameObject::Find("City/Waypoints/Race0/w1"), nullptr);
    EXPECT_NE(GameObject::Find("VehicleTestStart"), nullptr);
    EXPECT_NE(GameObject::Find("TestRamp"), nullptr);
    EXPECT_NE(GameObject::Find("redCity_BuildCityBridge"), nullptr);
}

TEST_F(OpenWorldTest, StaticGeometryIsOnMeshFilters) {
    for (const char* name :
         {"Roads", "RoadMarkings", "Ground", "Buildings0", "WaterBasins", "Ramp0"}) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        auto* filter = go->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->mesh) << name;
        const engine::MeshData& m = *filter->mesh;
        EXPECT_GT(m.triangleCount(), 0u) << name;
        EXPECT_EQ(m.normals.size(), m.positions.size()) << name;
        EXPECT_EQ(m.colors.size(), m.positions.size()) << name;
    }
}

TEST_F(OpenWorldTest, ParkedCarsCarryTheirCarIds) {
    auto spots = world().FindObjectsOfType<city::ParkedCarSpot>();
    ASSERT_EQ(spots.size(), level().parkedCars.size());
    for (std::size_t i = 0; i < spots.size(); ++i)
        EXPECT_EQ(spots[i]->carID, level().parkedCars[i].carID);
}

TEST_F(OpenWorldTest, NavigationMeshCoversTheRoadsAndLinksTheDistricts) {
    auto* nav = world().GetSystem<engine::NavMeshSystem>();
    ASSERT_TRUE(nav && nav->mesh());
    const engine::NavMesh& mesh = *nav->mesh();
    engine::NavMeshHit hit;
    for (const city::Pose& spawn : level().spawnPoses)
        EXPECT_TRUE(mesh.SamplePosition(spawn.position, 2, hit));
    engine::NavMeshPath path;
    ASSERT_TRUE(
        mesh.CalculatePath(level().spawnPoses[0].position, level().spawnPoses[5].position, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete);
    EXPECT_LT(Distance(path.corners.back(), level().spawnPoses[5].position), 1.0f);
    // The middle of a building is no place to drive.
    const city::BuildingData& b = level().buildings[0];
    EXPECT_FALSE(mesh.SamplePosition({b.box.center.x, 0, b.box.center.z}, 1, hit));
}

}  // namespace
