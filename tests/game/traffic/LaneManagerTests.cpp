/*
 * Checks the manager that owns the traffic of the active map: its single instance, its spark pool,
 * the points it monitors, and the opening, closing and clearing of roads. Tests build a few roads,
 * call the manager and then read the road flags and vehicle lists it keeps. A vehicle is recorded
 * both with the manager and in its lane, so removals are checked in both. Removal may take a few
 * frames, which is why frames run before such checks.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/game/traffic/TrafficFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class LaneManagerTest : public TrafficFixture {
protected:
    // Road 0: one straight lane; roads 1 and 2: one junction (id 4) in two parts.
    void BuildSmall() {
        Build({Road({Lane({0, 0, 0}, {0, 0, 100})}), Road({Lane({0, 0, 100}, {0, 0, 120})}, 4),
               Road({Lane({-10, 0, 110}, {10, 0, 110})}, 4)});
    }
};

}  // namespace

TEST_F(LaneManagerTest, TheFirstManagerStaysTheInstance) {
    BuildSmall();
    TrafficLaneManager* first = manager;
    GameObject::Create("Second")->AddComponent<TrafficLaneManager>();
    EXPECT_EQ(TrafficLaneManager::Instance.get(), first);
    engine::DestroyImmediate(&first->gameObject());
    // The second manager does not move up when the first is destroyed; the instance simply becomes
    // empty.
    EXPECT_FALSE(TrafficLaneManager::Instance);
}

TEST_F(LaneManagerTest, TheSixthSparkReusesTheFirst) {
    BuildSmall();
    ASSERT_EQ(manager->SparkPool.size(), 5u);
    // Uses the five sparks once, at x = 0 to 4, after which the next index is back at 0.
    for (int i = 0; i < 5; ++i) manager->ActivateSparkAt({float(i), 0, 0});
    EXPECT_EQ(manager->SparkID, 0);
    manager->ActivateSparkAt({42, 1, 0});
    GameObject* first = manager->SparkPool[0].Obj.get();
    EXPECT_EQ(first->transform().position(), (Vec3{42, 1, 0}));
    EXPECT_TRUE(manager->SparkPool[0].Particle->isPlaying());
    // Only the reused spark moves; its neighbour stays at x = 1 where the loop put it.
    EXPECT_EQ(manager->SparkPool[1].Obj->transform().position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(manager->SparkID, 1);
}

TEST_F(LaneManagerTest, RemovingATransformAddedTwiceInARowRemovesOnlyTheFirst) {
    BuildSmall();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    manager->AddMonitoredTransform(a->transform());
    manager->AddMonitoredTransform(a->transform());
    manager->AddMonitoredTransform(b->transform());
    manager->AddMonitoredTransform(a->transform());
    manager->RemoveMonitoredTransform(a->transform());
    // The list a, a, b, a becomes a, b. Of the two neighbours only the first goes, while the
    // separate a at the end goes too.
    ASSERT_EQ(manager->TrafficMonitoredTransforms.size(), 2u);
    EXPECT_EQ(manager->TrafficMonitoredTransforms[0].get(), a);
    EXPECT_EQ(manager->TrafficMonitoredTransforms[1].get(), b);
    // The count is stored apart from the list, so it has to be kept in step with every change.
    EXPECT_EQ(manager->CachedTrafficMonitoredTransformCount, 2);
    manager->ClearMonitoredTransforms();
    EXPECT_EQ(manager->CachedTrafficMonitoredTransformCount, 0);
}

TEST_F(LaneManagerTest, ClosingAJunctionClosesEachOfItsRoadsAndChoosingTheMapOpensThem) {
    BuildSmall();
    manager->CloseIntersection(4);
    auto& roads = manager->ActiveMapTrafficData->RoadData;
    // Road 0 has no junction id, so closing junction 4 must not touch it.
    EXPECT_FALSE(roads[0].RoadClosed);
    EXPECT_TRUE(roads[1].RoadClosed);
    EXPECT_TRUE(roads[2].RoadClosed);
    manager->SetActiveMap(0);
    for (auto& r : roads) EXPECT_FALSE(r.RoadClosed);
}

TEST_F(LaneManagerTest, AMapThatDoesNotExistIsAnErrorAndLeavesTrafficOff) {
    BuildSmall();
    engine::LogCapture log;
    TrafficLaneManager& m = *manager;
    m.SetActiveMap(3);
    EXPECT_TRUE(log.containsPart("there is no map 3"));
    // A refused choice leaves the index of the current map as it was.
    EXPECT_EQ(m.CachedActiveMap, 0);
}

TEST_F(LaneManagerTest, DespawningRemovesEveryVehicleOverSeveralFrames) {
    BuildSmall();
    for (float p : {0.1f, 0.5f, 0.9f}) Spawn(0, 0, p);
    // References are collected beforehand because the manager's own list is empty afterwards, and
    // the objects themselves must be gone too.
    std::vector<engine::Ref<GameObject>> objects;
    for (auto& car : manager->CarObjects) objects.push_back(car.VehicleObj);
    manager->DespawnAllTraffic();
    RunFrames(3);
    EXPECT_EQ(manager->TotalAIVehicles, 0);
    EXPECT_TRUE(manager->CarObjects.empty());
    EXPECT_TRUE(LaneOf(0, 0).ActiveAIVehicles.empty());
    EXPECT_EQ(LaneOf(0, 0).TotalActiveAIVehicles, 0);
    for (auto& o : objects) EXPECT_FALSE(o);
}

TEST_F(LaneManagerTest, ARaceRouteIsKeptClearOfTheRoadsAlongAndAcrossItAndTheSideRoadsMouths) {
    // The route runs north along x = 0 for 200 m; 9 m either side of it are kept clear.
    struct Case {
        const char* road;
        city::LaneLevelData lane;
        // The junction the road belongs to, or -1 for an ordinary road.
        int intersection;
        bool kept;
    };
    // The lane beside the route is 3.5 m away and the side road ends 7 m from it, both within 9 m.
    // The next street is 40 m off, and the last road begins 30 m beyond the route's end.
    const Case cases[] = {
        {"along it, a lane beside", Lane({3.5f, 0, 20}, {3.5f, 0, 180}), -1, true},
        {"across it, in a junction", Lane({-20, 0, 100}, {20, 0, 100}), 0, true},
        {"a side road to its kerb", Lane({-60, 0, 60}, {-7, 0, 60}), -1, true},
        {"the next street over", Lane({40, 0, 0}, {40, 0, 200}), -1, false},
        {"on from its end", Lane({0, 0, 230}, {0, 0, 400}), -1, false},
    };
    std::vector<city::RoadLevelData> roads;
    for (const Case& c : cases) roads.push_back(Road({c.lane}, c.intersection));
    Build(roads);
    Spawn(0, 0, 0.5f);
    GameObject* onTheRoute = manager->CarObjects[0].VehicleObj.get();
    // A second vehicle on a road that is not cleared, to show that the removal goes no further
    // than the kept roads.
    Spawn(3, 0, 0.5f);
    // Returns how many roads were marked, here the first three.
    EXPECT_EQ(manager->KeepRouteClear({{0, 0, 0}, {0, 0, 200}}, false, 9), 3);
    const auto& kept = manager->ActiveMapTrafficData->RoadData;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(kept[i].KeptClear, cases[i].kept) << cases[i].road;
    RunFrames(1);
    EXPECT_TRUE(LaneOf(0, 0).ActiveAIVehicles.empty()) << "the vehicle on it has gone";
    EXPECT_FALSE(manager->CarObjects[0].VehicleObj) << onTheRoute;
    EXPECT_EQ(LaneOf(3, 0).ActiveAIVehicles.size(), 1u) << "the one a street over stays";
    EXPECT_EQ(manager->TotalAIVehicles, 1);
    // Choosing the map again (the spawner does) leaves the route clear; nothing spawns on it.
    manager->SetActiveMap(0);
    EXPECT_TRUE(kept[0].KeptClear);
    // The spawn is random, so one empty attempt would prove little; twenty are made.
    for (int i = 0; i < 20; ++i) manager->SpawnRandomTrafficVehicle(0, 0);
    EXPECT_TRUE(LaneOf(0, 0).ActiveAIVehicles.empty());
}

TEST_F(LaneManagerTest, TrafficLeadingOntoAKeptClearRoadWaitsAtItsEnd) {
    city::LaneLevelData feeder = Lane({0, 0, 0}, {0, 0, 100});
    // Joins the end of this lane to lane 0 of road 1.
    feeder.JointLanes = {{1, 0}};
    Build({Road({feeder}), Road({Lane({0, 0, 100}, {0, 0, 300})})});
    // The route starts 50 m past the feeder's end, so only the second road is kept clear and the
    // feeder stays open to traffic.
    manager->KeepRouteClear({{0, 0, 150}, {0, 0, 300}}, false, 9);
    ASSERT_FALSE(manager->ActiveMapTrafficData->RoadData[0].KeptClear);
    // One metre before the end of the 100 m lane, so two seconds are ample for it to drive on if
    // nothing holds it.
    Spawn(0, 0, 0.99f);
    Player({60, 0, 50});
    RunSeconds(2);
    ASSERT_EQ(LaneOf(0, 0).ActiveAIVehicles.size(), 1u) << "it drove onto the kept road";
    // Waiting means standing exactly at the end of its own lane with no speed, still listed there
    // and not handed on to the next one.
    EXPECT_FLOAT_EQ(LaneOf(0, 0).ActiveAIVehicles[0].VehicleProgress, 1.0f);
    EXPECT_EQ(LaneOf(0, 0).ActiveAIVehicles[0].VehicleSpeed, 0.0f);
}
