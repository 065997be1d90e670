/*
 * Proves that the level validator notices damage, by spoiling the generated city in one way per
 * case and looking for the matching problem line. Each entry of kBroken holds a label, a function
 * that does the damage and a piece of the expected message; BrokenLevel runs them one at a time on
 * a fresh copy of the city. The last test drives the check command itself, on the generated city
 * and on files, and reads its exit code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "content/city/CheckLevelCommand.h"
#include "content/city/CityLevel.h"
#include "content/city/LaneCurve.h"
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

// GoogleTest finds this overload by the type of its argument and prints the label for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLevel, IsReported) {
    // A copy, so the damage done by one case does not reach the next.
    LevelData level = city::CityLevel();
    GetParam().breakIt(level);
    std::vector<std::string> problems = city::ValidateLevel(level);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    // One kind of damage can raise several problems, so the expected text may stand in any line,
    // not just the first.
    for (auto& p : problems) found = found || p.find(GetParam().expected) != std::string::npos;
    EXPECT_TRUE(found) << "first problem: " << problems.front();
}

// The first box of a district's barriers along the ring road (the one nearest the ground).
void OpenRingBarrier(LevelData& l, int district) {
    for (auto& b : l.barriers)
        if (b.district == district) {
            // Only the lowest box goes, which opens the barrier at ground level and leaves its
            // other boxes in place. A barrier matched here needs at least one box, since
            // min_element on an empty list gives end(), which must not be erased.
            auto lowest = std::min_element(b.boxes.begin(), b.boxes.end(), [](auto& x, auto& y) {
                return x.center.y < y.center.y;
            });
            b.boxes.erase(lowest);
        }
}

// Takes the foot of the wall, not its centre: a wall 2 m high placed at y = 0 gets its centre at y
// = 1.
void AddWall(LevelData& l, Vec3 at, Vec3 size) {
    l.structures.push_back({"wall", {at + Vec3{0, size.y / 2, 0}, size, 0}, {1, 1, 1}});
}

// Returns a reference into the level's own list, good only until l.ramps changes. An unknown name
// throws, so a renamed ramp fails its case with a clear message.
const city::RampData& RampNamed(const LevelData& l, const std::string& name) {
    for (auto& r : l.ramps)
        if (r.name == name) return r;
    throw std::runtime_error("no ramp " + name);
}

const BrokenCase kBroken[] = {
    {"joint lane on a missing road",
     [](LevelData& l) {
         FirstRoadLane(l).JointLanes.push_back({100000, 0});
     },
     "joint lane (100000, 0) does not exist"},
    {"joint lane with a missing lane",
     [](LevelData& l) {
         // Road 0 exists here, so this reaches the check on the lane index, not the one on the
         // road index.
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
         // Only the end moves, by 3 m; the lanes it joins keep their starts, which opens the gap
         // to be reported.
         FirstRoadLane(l).EndLane += Vec3{3, 0, 0};
     },
     "away from the start"},
    {"lane bulging off its road",
     [](LevelData& l) {
         // The ends stay put, so the joints still fit and only the path between them is wrong. At
         // the middle of a cubic the two inner points together weigh 3/4, which shifts the curve
         // by 18.75 m in both x and z.
         auto& lane = FirstRoadLane(l);
         Vec3 off{25, 0, 25};
         lane.BezierPoints = {Lerp(lane.StartLane, lane.EndLane, 0.33f) + off,
                              Lerp(lane.StartLane, lane.EndLane, 0.66f) + off};
     },
     "road 0 lane 0 (Downtown_0_0_ns_0) leaves the road"},
    {"lane through a wall",
     [](LevelData& l) {
         // The wall stands on the point halfway along the curve, so the lane has to be checked
         // between its ends too.
         AddWall(l, city::LanePoint(FirstRoadLane(l), 0.5f), {0.5f, 2, 0.5f});
     },
     "runs into a wall"},
    {"spawn point off the road",
     [](LevelData& l) {
         l.spawnPoses[3].position = {1345, 0, 657};
     },
     "spawn point 3"},
    {"spawn point in the air", [](LevelData& l) { l.spawnPoses[0].position.y += 5; },
     "spawn point 0"},
    {"a spawn point missing", [](LevelData& l) { l.spawnPoses.pop_back(); },
     "expected 6 spawn points, found 5"},
    {"spawn point in another district", [](LevelData& l) { l.spawnPoses[1] = l.spawnPoses[0]; },
     "spawn point 1 at (985.0, 0.0, 593.8) lies in district 0"},
    {"spawn point facing a wall",
     [](LevelData& l) {
         // The wall is centred 120 m ahead and is 3 m deep, so its near face is about 118.5 m away
         // when the car faces along an axis. The expected text stops after "11" to accept any
         // distance from 110 up to 120. The reference s stays valid because AddWall only adds to
         // the structures.
         const city::Pose& s = l.spawnPoses[4];
         AddWall(l, s.position + s.rotation * Vec3::forward() * 120, {3, 2, 3});
     },
     "spawn point 4 faces only 11"},
    {"waypoint off the road",
     [](LevelData& l) {
         l.waypointChains[1].waypoints[2].position = {1990, 0, 700};
     },
     "waypoint 2 of Race1"},
    {"barrier missing",
     [](LevelData& l) { std::erase_if(l.barriers, [](auto& b) { return b.district == 3; }); },
     "barrier map3 is missing"},
    {"a barrier left open", [](LevelData& l) { OpenRingBarrier(l, 4); },
     "district 4 (Desert) can be reached by road past its closed barriers"},
    {"a gap in a district wall",
     [](LevelData& l) {
         // Takes out the wall pieces centred within 1 m of x = 900 and between z = 100 and z =
         // 500. The barriers stay closed, so the way in is through the wall and not along a road.
         std::erase_if(l.structures, [](auto& s) {
             return s.kind == "districtwall" && std::fabs(s.box.center.x - 900) < 1 &&
                    s.box.center.z > 100 && s.box.center.z < 500;
         });
     },
     "district 4 (Desert) can be entered past its barriers"},
    {"the world edge open",
     [](LevelData& l) {
         std::erase_if(l.edge.walls,
                       [](auto& w) { return std::fabs(w.center.z + 40) < 1 && w.center.x < 600; });
     },
     "the world edge is open"},
    {"water without an exit", [](LevelData& l) { l.water[0].exitPoints.clear(); },
     "water 0 (Sea) has no exit point"},
    {"an exit point in the water",
     [](LevelData& l) { l.water[1].exitPoints[0].position = l.water[1].volume.center; },
     "exit point 0 of water 1 (Canal) is in the water"},
    {"a building on a landing",
     [](LevelData& l) {
         // The building is 10 m high and its centre is raised by 5 m, so its base sits at the
         // height of the landing's centre.
         const city::RampData& r = RampNamed(l, "Ramp_Downtown");
         l.buildings.push_back(
             {{r.landing.center + Vec3{0, 5, 0}, {4, 10, 4}, 0}, {1, 1, 1}, 0, "office"});
     },
     "ramp Ramp_Downtown has no clear landing: a building"},
    {"a landing in the sea",
     [](LevelData& l) {
         for (auto& r : l.ramps)
             if (r.name == "Ramp_Harbour") r.landing.center.z += 120;  // off the pier
     },
     "ramp Ramp_Harbour has no clear landing: water"},
    {"a landing too short for a flip",
     [](LevelData& l) {
         for (auto& r : l.ramps) r.landing.size.z = 10;
     },
     "too small a landing area"},
    {"a district without a ramp",
     [](LevelData& l) { std::erase_if(l.ramps, [](auto& r) { return r.district == 3; }); },
     "district 3 has no ramp"},
    {"parked car in a building",
     [](LevelData& l) { l.parkedCars[0].pose.position = l.buildings[0].box.center; },
     "parked car 0"},
    {"districts too small",
     [](LevelData& l) {
         // Each district keeps its minZ, so the covered depth shrinks from 2400 m to 1500 m while
         // the width stays 2700 m.
         for (auto& d : l.districts) d.maxZ = d.minZ + 300;
     },
     "the districts cover only 2700 x 1500 m"},
    {"no lane network", [](LevelData& l) { l.TrafficData.clear(); }, "no map"},
};

// Test names may hold only letters, digits and underscores; the labels contain spaces, so the
// index is used instead.
INSTANTIATE_TEST_SUITE_P(Validator, BrokenLevel, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CheckLevelCommand, PassesOnTheGeneratedCityAndFailsOnBrokenFiles) {
    testing::internal::CaptureStdout();
    // Without a path the command checks the generated city.
    EXPECT_EQ(city::RunCheckLevelCommand(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" OK: extent 2700 x 2400 m,"), std::string::npos) << out;
    // Files: a level with problems, text that is no level, no file at all.
    testing_support::TempDir dir;
    LevelData small;
    small.districts.resize(6);
    small.TrafficData.resize(1);
    small.TrafficData[0].RoadData.push_back({"road", -1, false, {city::LaneLevelData{}}});
    // Negative indices in a file must come out as a reported problem, not be used to look up a
    // road.
    small.TrafficData[0].RoadData[0].Lanes[0].JointLanes.push_back({-3, -3});
    std::string error;
    ASSERT_TRUE(city::SaveLevelFile(small, dir.file("bad.json"), error));
    EXPECT_EQ(city::RunCheckLevelCommand(dir.file("bad.json")), 1);
    { std::ofstream(dir.file("garbage.json")) << "{not json"; }
    // The stream above was a temporary, closed at the end of its statement, so the text is on disk
    // before the command opens the file.
    EXPECT_EQ(city::RunCheckLevelCommand(dir.file("garbage.json")), 1);
    EXPECT_EQ(city::RunCheckLevelCommand(dir.file("absent.json")), 1);
}

}  // namespace
