#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/city/CityGenerator.h"
#include "content/city/CityLevel.h"
#include "content/city/LaneCurve.h"
#include "content/city/LevelJson.h"
#include "content/city/LevelValidator.h"

namespace {

using city::LevelData;
using engine::Vec3;

TEST(CityGenerator, TheGeneratedCityIsSound) {
    std::vector<std::string> problems = city::ValidateLevel(city::CityLevel());
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(CityGenerator, SameSeedSameCityOtherSeedOtherCity) {
    city::CitySettings a, b;
    b.seed = a.seed + 1;
    EXPECT_EQ(city::WriteLevelJson(city::GenerateCity(a)),
              city::WriteLevelJson(city::GenerateCity(a)));
    EXPECT_NE(city::WriteLevelJson(city::GenerateCity(a)),
              city::WriteLevelJson(city::GenerateCity(b)));
    EXPECT_TRUE(city::ValidateLevel(city::GenerateCity(b)).empty());
}

TEST(CityGenerator, SixDistrictsEachWithItsSpawnPointAndBarriersForTheLockedOnes) {
    const LevelData& level = city::CityLevel();
    ASSERT_EQ(level.districts.size(), 6u);
    ASSERT_EQ(level.spawnPoses.size(), 6u);
    for (int d = 0; d < 6; ++d) {
        Vec3 p = level.spawnPoses[std::size_t(d)].position;
        EXPECT_EQ(city::DistrictAt(city::CityLevelSettings(), p.x, p.z), d) << "spawn " << d;
    }
    std::set<std::string> names;
    for (auto& b : level.barriers) names.insert(b.name());
    EXPECT_EQ(names, (std::set<std::string>{"map1", "map2", "map3", "map4", "map5"}));
}

TEST(CityGenerator, EveryRoadLaneContinuesAndIntersectionsCarryTheirRules) {
    const city::MapLevelData& map = city::CityLevel().TrafficData.at(0);
    int straights = 0, quadratics = 0, cubics = 0;
    for (const auto& road : map.RoadData)
        for (const auto& lane : road.Lanes) {
            EXPECT_FALSE(lane.JointLanes.empty()) << road.RoadObj;  // the grid has no dead end
            if (road.IntersectionID < 0) {
                EXPECT_FALSE(lane.IsIntersection);
                EXPECT_FALSE(lane.WaitForClearIntersection || lane.DontWaitForThisLane);
                continue;
            }
            EXPECT_TRUE(lane.IsIntersection);
            switch (lane.BezierPoints.size()) {
                case 0:
                    ++straights;
                    break;
                case 1:  // right turns cross nothing
                    ++quadratics;
                    EXPECT_TRUE(lane.DontWaitForThisLane);
                    break;
                default:  // left turns wait for a clear junction
                    ++cubics;
                    EXPECT_TRUE(lane.WaitForClearIntersection);
            }
        }
    EXPECT_GT(straights, 0);
    EXPECT_GT(quadratics, 0);
    EXPECT_GT(cubics, 0);
}

// Lanes reached from lane (0, 0) of road 0, following joint lanes forwards or backwards.
std::size_t Reached(const city::MapLevelData& map, bool backwards) {
    using Key = std::pair<int, int>;
    std::map<Key, std::vector<Key>> next;
    for (std::size_t r = 0; r < map.RoadData.size(); ++r)
        for (std::size_t l = 0; l < map.RoadData[r].Lanes.size(); ++l)
            for (const auto& j : map.RoadData[r].Lanes[l].JointLanes) {
                Key from{int(r), int(l)}, to{j.RoadID, j.LaneID};
                next[backwards ? to : from].push_back(backwards ? from : to);
            }
    std::set<Key> seen{{0, 0}};
    std::vector<Key> todo{{0, 0}};
    while (!todo.empty()) {
        Key at = todo.back();
        todo.pop_back();
        for (const Key& k : next[at])
            if (seen.insert(k).second) todo.push_back(k);
    }
    return seen.size();
}

// Traffic that can drive into a part of the network it cannot leave piles up there.
TEST(CityGenerator, EveryLaneReachesEveryOtherLane) {
    const city::MapLevelData& map = city::CityLevel().TrafficData.at(0);
    std::size_t total = 0;
    for (auto& road : map.RoadData) total += road.Lanes.size();
    EXPECT_EQ(Reached(map, false), total);
    EXPECT_EQ(Reached(map, true), total);
}

TEST(CityGenerator, RaceChainsLoopOnTheRoadsWithTheirAngles) {
    const LevelData& level = city::CityLevel();
    ASSERT_FALSE(level.waypointChains.empty());
    for (const auto& chain : level.waypointChains) {
        ASSERT_GE(chain.waypoints.size(), 4u);
        // On a straight the way back lies at 90 degrees to the right axis; at a
        // left turn it lies behind-and-left or behind-and-right, never straight.
        const auto& straight = chain.waypoints[2];
        EXPECT_FALSE(straight.isTurn);
        EXPECT_NEAR(straight.NextAngle, 90, 1);
    }
    EXPECT_TRUE(city::IsOnRoad(level, level.SPAWNPOS.position));
}

TEST(CityGenerator, TheTestStripIsAStraightRoadWithARampAhead) {
    const LevelData& level = city::CityLevel();
    const city::Pose& start = level.vehicleTestStart;
    Vec3 ahead = start.rotation * Vec3::forward();
    const city::RampData* ramp = nullptr;
    for (auto& r : level.ramps)
        if (r.name == "TestRamp") ramp = &r;
    ASSERT_NE(ramp, nullptr);
    float distance = Dot(ramp->pose.position - start.position, ahead);
    EXPECT_GT(distance, 100);
    for (float s = 0; s < distance; s += 10)
        EXPECT_TRUE(city::IsOnRoad(level, start.position + ahead * s)) << s;
}

TEST(CityGenerator, WaterHasExitPointsAndParkedCarsCarryIds) {
    const LevelData& level = city::CityLevel();
    ASSERT_FALSE(level.water.empty());
    for (auto& w : level.water) EXPECT_EQ(w.exitPoints.size(), 4u);
    ASSERT_FALSE(level.parkedCars.empty());
    for (auto& car : level.parkedCars) {
        EXPECT_GE(car.carID, 0);
        EXPECT_LT(car.carID, city::CityLevelSettings().parkedCarIds);
    }
}

}  // namespace
