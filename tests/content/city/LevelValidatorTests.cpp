#include <gtest/gtest.h>

#include <functional>

#include "content/city/CheckLevelCommand.h"
#include "content/city/CityLevel.h"
#include "content/city/LevelJson.h"
#include "content/city/LevelValidator.h"
#include "tests/support/TempDir.h"

namespace {

using city::LevelData;
using engine::Vec3;

city::LaneLevelData& FirstRoadLane(LevelData& level) {
    return level.TrafficData[0].RoadData[0].Lanes[0];
}

struct BrokenCase {
    const char* what;
    std::function<void(LevelData&)> breakIt;
    const char* expected;  // part of the problem line
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLevel, IsReported) {
    LevelData level = city::CityLevel();
    GetParam().breakIt(level);
    std::vector<std::string> problems = city::ValidateLevel(level);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (auto& p : problems) found = found || p.find(GetParam().expected) != std::string::npos;
    EXPECT_TRUE(found) << "first problem: " << problems.front();
}

const BrokenCase kBroken[] = {
    {"joint lane on a missing road",
     [](LevelData& l) {
         FirstRoadLane(l).JointLanes.push_back({100000, 0});
     },
     "joint lane (100000, 0) does not exist"},
    {"joint lane with a missing lane",
     [](LevelData& l) {
         FirstRoadLane(l).JointLanes.push_back({0, 7});
     },
     "joint lane (0, 7) does not exist"},
    {"negative joint road",
     [](LevelData& l) {
         FirstRoadLane(l).JointLanes.push_back({-1, 0});
     },
     "does not exist"},
    {"lane of no length",
     [](LevelData& l) { FirstRoadLane(l).EndLane = FirstRoadLane(l).StartLane; },
     "road 0 lane 0 has no length"},
    {"lane with three inner points",
     [](LevelData& l) {
         FirstRoadLane(l).BezierPoints = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
     },
     "3 inner points"},
    {"lane naming another road", [](LevelData& l) { FirstRoadLane(l).RoadID = 5; }, "names road 5"},
    {"lane ending away from its joint lane",
     [](LevelData& l) {
         FirstRoadLane(l).EndLane += Vec3{3, 0, 0};
     },
     "away from the start"},
    {"spawn point off the road",
     [](LevelData& l) {
         l.spawnPoses[3].position = {35, 0, 35};
     },  // a block's middle
     "spawn point 3"},
    {"spawn point in the air", [](LevelData& l) { l.spawnPoses[0].position.y += 5; },
     "spawn point 0"},
    {"a spawn point missing", [](LevelData& l) { l.spawnPoses.pop_back(); },
     "expected 6 spawn points, found 5"},
    {"waypoint off the road",
     [](LevelData& l) { l.waypointChains[1].waypoints[2].position.z += 20; },  // into a block
     "waypoint 2 of Race1"},
    {"barrier missing",
     [](LevelData& l) { std::erase_if(l.barriers, [](auto& b) { return b.district == 3; }); },
     "barrier map3 is missing"},
    {"water without an exit", [](LevelData& l) { l.water[0].exitPoints.clear(); },
     "water 0 has no exit point"},
    {"parked car in a building",
     [](LevelData& l) { l.parkedCars[0].pose.position = l.buildings[0].box.center; },
     "parked car 0"},
    {"no lane network", [](LevelData& l) { l.TrafficData.clear(); }, "no map"},
};

INSTANTIATE_TEST_SUITE_P(Validator, BrokenLevel, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CheckLevelCommand, PassesOnTheGeneratedCityAndFailsOnBrokenFiles) {
    EXPECT_EQ(city::RunCheckLevelCommand(), 0);
    testing_support::TempDir dir;
    LevelData level = city::CityLevel();
    std::string error;
    ASSERT_TRUE(city::SaveLevelFile(level, dir.file("good.json"), error));
    EXPECT_EQ(city::RunCheckLevelCommand(dir.file("good.json")), 0);
    FirstRoadLane(level).JointLanes.push_back({-3, -3});
    ASSERT_TRUE(city::SaveLevelFile(level, dir.file("bad.json"), error));
    EXPECT_EQ(city::RunCheckLevelCommand(dir.file("bad.json")), 1);
    EXPECT_EQ(city::RunCheckLevelCommand(dir.file("absent.json")), 1);
}

}  // namespace
