/*
 * Compares the objects of the built scene with the level data they come from. SetUp loads the
 * scene and runs a frame, and the tests then look objects up by name, tag or component. They cover
 * the names other code relies on, the levels of detail of the chunks, the ids of parked cars and
 * the navigation mesh. No physics system is added here.
 */
#include <gtest/gtest.h>

#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "content/city/ParkedCarSpot.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The city is built into one world; each test reads what it holds.
class OpenWorldTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        world().RegisterScene(2, "OpenWorld", city::BuildOpenWorld);
        world().LoadScene(2);
        Frame();
    }
    const city::LevelData& level() const { return city::CityLevel(); }
    // A missing object counts as 0 children, so a check for a number above 0 fails both for a
    // wrong name and for an empty parent.
    std::size_t Children(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->transform().childCount() : 0;
    }
};

TEST_F(OpenWorldTest, BuildsTheNamedObjectsTheGameLooksUp) {
    ASSERT_NE(GameObject::Find("SPAWNPOS"), nullptr);
    EXPECT_EQ(GameObject::Find("SPAWNPOS")->transform().position(), level().SPAWNPOS.position);
    // Districts 1 to 5 each have a barrier object with at least one child; district 0 must have
    // none, as the check after the loop shows.
    for (int d = 1; d <= 5; ++d) {
        std::string name = "map" + std::to_string(d);
        EXPECT_GT(Children(name.c_str()), 0u) << name;
    }
    EXPECT_EQ(GameObject::Find("map0"), nullptr);
    EXPECT_EQ(Children("SpawnPoints"), 6u);
    // All exit points hang under one parent, whichever water they belong to, so their numbers are
    // added up.
    std::size_t exits = 0;
    for (auto& w : level().water) exits += w.exitPoints.size();
    EXPECT_EQ(Children("WaterPoints"), exits);
    // Exit points face along their road, so a respawned car drives off along it.
    const city::Pose& exit = level().water[1].exitPoints[0];
    // The numbering runs on from one water to the next. If the first had four exit points, 0 to 3,
    // the first one of the second would be WaterPoint4. The allowed difference is 0.1 degrees.
    EXPECT_LT(engine::Angle(GameObject::Find("WaterPoint" +
                                             std::to_string(level().water[0].exitPoints.size()))
                                ->transform()
                                .rotation(),
                            exit.rotation),
              0.1f);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Water").size(), level().water.size());
    EXPECT_EQ(Children("Race0"), level().waypointChains[0].waypoints.size());
    EXPECT_NE(GameObject::Find("City/Waypoints/Race0/w1"), nullptr);
    EXPECT_NE(GameObject::Find("VehicleTestStart"), nullptr);
    EXPECT_NE(GameObject::Find("TestRamp"), nullptr);
    EXPECT_NE(GameObject::Find("redCity_BuildCityBridge"), nullptr);
    EXPECT_NE(GameObject::Find("buildCityUnlock"), nullptr);
    EXPECT_NE(GameObject::Find("stadiumUnlock"), nullptr);
    std::size_t loose = 0;
    // Each comparison adds 0 or 1. The same props are counted twice, by kind in the level and by
    // name in the world, so both a missing prop and a stray object with such a name show up.
    for (auto& p : level().props) loose += p.kind == "streetlight" || p.kind == "sign";
    std::size_t found = 0;
    for (GameObject* go : world().AllObjects())
        found += go->name().rfind("StreetLight", 0) == 0 || go->name().rfind("Sign", 0) == 0;
    EXPECT_EQ(found, loose);
}

TEST_F(OpenWorldTest, ChunksShowTheirDetailNearAndLessFarAndNothingPastTheFog) {
    GameObject* chunks = GameObject::Find("City/Chunks");
    ASSERT_NE(chunks, nullptr);
    EXPECT_GT(chunks->transform().childCount(), 100);
    int withLevels = 0;
    for (int i = 0; i < chunks->transform().childCount(); ++i) {
        GameObject& chunk = chunks->transform().GetChild(i)->gameObject();
        auto* lod = chunk.GetComponent<engine::LODGroup>();
        ASSERT_NE(lod, nullptr) << chunk.name();
        // Distances are measured from the group's own reference point, which need not be the
        // position of the chunk's transform.
        Vec3 centre = lod->WorldReferencePoint();
        // From above the chunk, from 600 m and from 2 km away.
        int close =
            lod->LevelFor(centre + Vec3{0, 20, 0}, std::tan(30 * engine::kDeg2Rad), false, 0);
        int middle =
            lod->LevelFor(centre + Vec3{600, 20, 0}, std::tan(30 * engine::kDeg2Rad), false, 0);
        int gone =
            lod->LevelFor(centre + Vec3{2000, 20, 0}, std::tan(30 * engine::kDeg2Rad), false, 0);
        // Level 0 is the most detailed, the last index is the coarsest, and -1 means that nothing
        // is drawn.
        EXPECT_EQ(close, 0) << chunk.name();
        // Written with lodCount so that it fits both kinds of chunk: with two levels it expects 1,
        // with a single level it expects 0, the same as close up.
        EXPECT_EQ(middle, lod->lodCount() - 1) << chunk.name();
        EXPECT_EQ(gone, -1) << chunk.name();
        // A chunk with a single level is not asked for the Near and Far children compared below.
        if (lod->lodCount() < 2) continue;
        ++withLevels;
        auto* near = GameObject::Find("City/Chunks/" + chunk.name() + "/Near");
        auto* far = GameObject::Find("City/Chunks/" + chunk.name() + "/Far");
        ASSERT_TRUE(near && far) << chunk.name();
        const auto& n = *near->GetComponent<engine::MeshFilter>()->mesh;
        const auto& f = *far->GetComponent<engine::MeshFilter>()->mesh;
        // The far mesh must really be cheaper to draw; an equal count fails too.
        EXPECT_GT(n.triangleCount(), f.triangleCount()) << chunk.name();
        // Normals and colours run parallel to the positions, one per vertex, so a shorter list
        // would leave vertices without a value.
        EXPECT_EQ(n.normals.size(), n.positions.size()) << chunk.name();
        EXPECT_EQ(n.colors.size(), n.positions.size()) << chunk.name();
    }
    // Guards the checks above: if no chunk had two levels, the loop would skip them and still
    // pass.
    EXPECT_GT(withLevels, 50);
}

TEST_F(OpenWorldTest, ParkedCarsCarryTheirCarIds) {
    auto spots = world().FindObjectsOfType<city::ParkedCarSpot>();
    // Has to stop the test when the counts differ, because the loop uses one index for both lists.
    // It also relies on the spots being found in the order of the level's parked cars.
    ASSERT_EQ(spots.size(), level().parkedCars.size());
    for (std::size_t i = 0; i < spots.size(); ++i)
        EXPECT_EQ(spots[i]->carID, level().parkedCars[i].carID);
}

TEST_F(OpenWorldTest, NavigationMeshCoversTheRoadsAndLinksTheDistricts) {
    auto* nav = world().GetSystem<engine::NavMeshSystem>();
    ASSERT_TRUE(nav && nav->mesh());
    const engine::NavMesh& mesh = *nav->mesh();
    engine::NavMeshHit hit;
    // The mesh must come within 2 m of each spawn point, otherwise the paths below would have no
    // place to start or end.
    for (const city::Pose& spawn : level().spawnPoses)
        EXPECT_TRUE(mesh.SamplePosition(spawn.position, 2, hit));
    // Downtown to each district, over the ring road, the bridges and the hills.
    for (std::size_t d = 1; d < level().spawnPoses.size(); ++d) {
        engine::NavMeshPath path;
        // Starts at d = 1 because district 0 is where each path begins.
        ASSERT_TRUE(mesh.CalculatePath(level().spawnPoses[0].position,
                                       level().spawnPoses[d].position, path))
            << d;
        // A path can be found and still stop short of its goal, so the status is checked as well
        // as the result of the call.
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete) << d;
        // The last corner is where the path really ends; it may lie up to 1 m from the spawn
        // point, since the goal is fitted to the mesh.
        EXPECT_LT(Distance(path.corners.back(), level().spawnPoses[d].position), 1.0f) << d;
    }
    // The middle of a building is no place to drive.
    const city::BuildingData& b = level().buildings[0];
    // Asked at ground level with a reach of 1 m, so the mesh must keep more than that away from
    // the centre of the building.
    EXPECT_FALSE(mesh.SamplePosition({b.box.center.x, 0, b.box.center.z}, 1, hit));
}

}  // namespace
