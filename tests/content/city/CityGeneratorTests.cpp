/*
 * Checks the generated city as plain data: districts, terrain, roads, traffic lanes, race loops,
 * ramps and water. Most tests read the shared level through Level() and leave it unchanged; only
 * the seed test generates cities of its own. Small helpers measure what the level does not store
 * directly, such as the longest straight, the relief of a district, the direction of a turn or the
 * number of lanes reachable from one lane. District ids tie the lists together: roads, buildings,
 * landmarks, ramps and race loops carry one, and it also serves as an index into the districts and
 * spawn poses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "content/city/CityGenerator.h"
#include "content/city/CityLevel.h"
#include "content/city/HeightField.h"
#include "content/city/LaneCurve.h"
#include "content/city/LevelValidator.h"
#include "content/city/RoadIndex.h"

namespace {

using city::LevelData;
using engine::Vec3;

const LevelData& Level() {
    return city::CityLevel();
}

TEST(CityGenerator, TheGeneratedCityIsSound) {
    std::vector<std::string> problems = city::ValidateLevel(Level());
    // Each problem becomes a failure of its own, so one run lists them all.
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(CityGenerator, SameSeedSameCityOtherSeedOtherCity) {
    city::CitySettings other;
    other.seed += 1;
    const LevelData again = city::GenerateCity(city::CityLevelSettings());
    const LevelData different = city::GenerateCity(other);
    auto heights = [](const LevelData& l) { return l.terrain.heights; };
    auto buildings = [](const LevelData& l) {
        std::vector<float> v;
        for (auto& b : l.buildings)
            v.insert(v.end(), {b.box.center.x, b.box.center.z, b.box.size.y});
        return v;
    };
    // Floats are compared exactly, without a tolerance: the same settings must repeat the same
    // arithmetic in the same order. Any source of randomness outside the seed would show up here.
    EXPECT_EQ(heights(again), heights(Level()));
    EXPECT_EQ(buildings(again), buildings(Level()));
    EXPECT_NE(heights(different), heights(Level()));
    EXPECT_NE(buildings(different), buildings(Level()));
    // The road plan is the same city whatever the seed, so every seed is sound.
    for (auto& p : city::ValidateLevel(different))
        ADD_FAILURE() << "seed " << other.seed << ": " << p;
}

TEST(CityGenerator, SixDistrictsOfTheirOwnCoverMoreThanTwoKilometresSquare) {
    const LevelData& level = Level();
    ASSERT_EQ(level.districts.size(), 6u);
    std::set<std::string> characters;
    for (auto& d : level.districts) characters.insert(d.character);
    // Together with the count of six above, equal sets mean that each character occurs exactly
    // once.
    EXPECT_EQ(characters, (std::set<std::string>{"downtown", "industrial", "harbour", "hills",
                                                 "desert", "suburb"}));
    engine::Vec2 extent = city::LevelExtent(level);
    EXPECT_GE(extent.x, 2000);
    EXPECT_GE(extent.y, 2000);
    std::set<std::string> barriers;
    // The set folds repeated names together, so this checks which barrier names exist and not how
    // many barriers carry them.
    for (auto& b : level.barriers) barriers.insert(b.name());
    EXPECT_EQ(barriers, (std::set<std::string>{"map1", "map2", "map3", "map4", "map5"}));
}

// What each district must have to read as itself.
struct Character {
    const char* district;
    // Gets the level and the id of the district that has the character named above.
    std::function<bool(const LevelData&, int)> has;
    // Completes the failure message, as in "downtown lacks more than 80 towers".
    const char* what;
};

float LongestStraight(const LevelData& l, int d) {
    float best = 0;
    for (auto& r : l.roads)
        if (r.district == d && r.points.size() == 2 && r.kind != "junction" && r.kind != "arena")
            best = std::max(best, engine::Distance(r.points[0], r.points[1]));
    // Straights are cut into pieces of at most 100 m: measure whole runs of them instead.
    std::map<std::pair<int, int>, float> runs;  // (axis, line) -> total length
    // Pieces on the same line are summed under one key, the fixed axis and the whole-number part
    // of its coordinate. Three 100 m pieces along z at x = 450 add up to 300 under {0, 450}. A
    // diagonal piece matches neither axis and counts only by its own length, in the loop above.
    for (auto& r : l.roads) {
        if (r.district != d || r.points.size() != 2 || r.kind == "junction") continue;
        Vec3 a = r.points[0], b = r.points[1];
        if (std::fabs(a.x - b.x) < 0.01f) runs[{0, int(a.x)}] += std::fabs(a.z - b.z);
        if (std::fabs(a.z - b.z) < 0.01f) runs[{1, int(a.z)}] += std::fabs(a.x - b.x);
    }
    for (auto& [k, v] : runs) best = std::max(best, v);
    return best;
}

int CountBuildings(const LevelData& l, int d, const char* style) {
    return int(std::count_if(l.buildings.begin(), l.buildings.end(),
                             [&](auto& b) { return b.district == d && b.style == style; }));
}

bool HasLandmark(const LevelData& l, int d, const char* kind) {
    return std::any_of(l.landmarks.begin(), l.landmarks.end(),
                       [&](auto& m) { return m.district == d && m.kind == kind; });
}

float TerrainRelief(const LevelData& l, int d) {
    // The id is used as an index, so districts must be stored in the order of their ids.
    const auto& dd = l.districts[std::size_t(d)];
    float lo = 1e9f, hi = -1e9f;
    // Samples a 10 m grid over the district's bounds. A peak or hollow between samples is missed,
    // so the result can be less than the true relief but not more.
    for (float x = dd.minX; x <= dd.maxX; x += 10)
        for (float z = dd.minZ; z <= dd.maxZ; z += 10) {
            float h = city::TerrainHeight(l.terrain, x, z, l.groundY);
            lo = std::min(lo, h), hi = std::max(hi, h);
        }
    return hi - lo;
}

// One row for each trait; a district may have several rows, and each is checked and reported by
// itself. The lambdas take the level as auto&, which std::function binds to const LevelData&. The
// harbour's water row ignores the district id and looks at the whole level.
const Character kCharacters[] = {
    {"downtown", [](auto& l, int d) { return CountBuildings(l, d, "tower") > 80; },
     "more than 80 towers"},
    {"downtown",
     [](auto& l, int d) {
         return std::any_of(l.buildings.begin(), l.buildings.end(),
                            [&](auto& b) { return b.district == d && b.box.size.y > 100; });
     },
     "a tower over 100 m"},
    {"downtown", [](auto& l, int d) { return HasLandmark(l, d, "spire"); }, "the spire"},
    {"industrial",
     [](auto& l, int d) {
         // The two styles share one threshold, so any mix of them will do.
         return CountBuildings(l, d, "warehouse") + CountBuildings(l, d, "factory") > 30;
     },
     "over 30 warehouses and factories"},
    {"industrial",
     [](auto& l, int d) { return HasLandmark(l, d, "chimney") && HasLandmark(l, d, "crane"); },
     "chimneys and a crane"},
    {"harbour", [](auto& l, int) { return l.water.size() >= 2; }, "water"},
    {"harbour", [](auto& l, int d) { return LongestStraight(l, d) > 1000; },
     "a waterfront road over 1 km"},
    {"harbour",
     [](auto& l, int d) { return HasLandmark(l, d, "gantry") && HasLandmark(l, d, "lighthouse"); },
     "dock cranes and a lighthouse"},
    {"hills", [](auto& l, int d) { return TerrainRelief(l, d) > 60; }, "over 60 m of relief"},
    {"hills", [](auto& l, int d) { return HasLandmark(l, d, "tower"); }, "the viewpoint's tower"},
    {"desert", [](auto& l, int d) { return LongestStraight(l, d) > 700; }, "a straight over 700 m"},
    {"desert",
     [](auto& l, int d) {
         return std::count_if(l.ramps.begin(), l.ramps.end(),
                              [&](auto& r) { return r.district == d; }) >= 3;
     },
     "a stunt area with ramps"},
    {"suburb", [](auto& l, int d) { return CountBuildings(l, d, "house") > 150; },
     "over 150 houses"},
    {"suburb", [](auto& l, int d) { return HasLandmark(l, d, "church"); }, "the church"},
};

TEST(CityGenerator, DistrictsHaveTheirCharacter) {
    const LevelData& level = Level();
    for (const Character& c : kCharacters) {
        // Stays -1 if no district has this character; the ASSERT then stops the test before a
        // predicate can use it as an index.
        int d = -1;
        for (auto& dd : level.districts)
            if (dd.character == c.district) d = dd.id;
        ASSERT_GE(d, 0) << c.district;
        EXPECT_TRUE(c.has(level, d)) << c.district << " lacks " << c.what;
    }
}

TEST(CityGenerator, SpawnPointsLieInTheirDistricts) {
    const LevelData& level = Level();
    ASSERT_EQ(level.spawnPoses.size(), 6u);
    for (int d = 0; d < 6; ++d) {
        Vec3 p = level.spawnPoses[std::size_t(d)].position;
        // One lookup works from the coordinates alone and the other from the level's data, and the
        // two must agree with the index of the spawn pose.
        EXPECT_EQ(city::DistrictAt(p.x, p.z), d) << "spawn " << d;
        EXPECT_EQ(city::DistrictOf(level, p.x, p.z), d) << "spawn " << d;
    }
}

// A junction lane's turn: +1 right, -1 left, 0 straight on.
int TurnOf(const city::LaneLevelData& lane) {
    Vec3 a = city::LaneTangent(lane, 0), b = city::LaneTangent(lane, 1);
    // Only the heading matters, so a slope through the junction must not weaken the result.
    a.y = b.y = 0;
    // The vector {a.z, 0, -a.x} points to the right of the entry direction. Entering along +z
    // gives +x, so a lane leaving along +x scores 1, one leaving along -x scores -1 and one going
    // straight on scores 0.
    float cross = Dot(b.normalized(), Vec3{a.z, 0, -a.x}.normalized());
    // The limit of 0.5 is the sine of 30 degrees, so gentle bends count as straight on. A complete
    // reversal would also score near 0, which is why turning circles must be left out by the
    // caller.
    return cross > 0.5f ? 1 : cross < -0.5f ? -1 : 0;
}

TEST(CityGenerator, JunctionLanesCarryTheRulesOfTheirTurn) {
    const city::MapLevelData& map = Level().TrafficData.at(0);
    std::map<int, int> turns;
    for (const auto& road : map.RoadData)
        for (const auto& lane : road.Lanes) {
            EXPECT_FALSE(lane.JointLanes.empty()) << road.RoadObj;  // no lane ends nowhere
            // A negative id marks a road outside any junction, whose lanes must carry none of the
            // junction flags.
            if (road.IntersectionID < 0) {
                EXPECT_FALSE(lane.IsIntersection || lane.WaitForClearIntersection ||
                             lane.DontWaitForThisLane)
                    << road.RoadObj;
                continue;
            }
            EXPECT_TRUE(lane.IsIntersection) << road.RoadObj;
            if (road.RoadObj.rfind("Junction_", 0) != 0) continue;  // turning circles loop round
            int turn = TurnOf(lane);
            ++turns[turn];
            if (turn == 1)
                EXPECT_TRUE(lane.DontWaitForThisLane) << road.RoadObj;  // crosses nothing
            if (turn == -1)
                EXPECT_TRUE(lane.WaitForClearIntersection) << road.RoadObj;  // crosses oncoming
            // Two points are just the ends of the lane, with no control points to bend it.
            if (turn == 0) EXPECT_LE(lane.BezierPoints.size(), 2u);
        }
    // Without these minimum counts the rules above would also pass on a map with no such turns.
    EXPECT_GT(turns[1], 100);
    EXPECT_GT(turns[-1], 100);
    EXPECT_GT(turns[0], 100);
}

// Lanes reached from lane (0, 0) of road 0, following joint lanes forwards or backwards.
std::size_t Reached(const city::MapLevelData& map, bool backwards) {
    using Key = std::pair<int, int>;
    // Lists the lanes that follow each lane or, when searching backwards, those that lead into it.
    std::map<Key, std::vector<Key>> next;
    for (std::size_t r = 0; r < map.RoadData.size(); ++r)
        for (std::size_t l = 0; l < map.RoadData[r].Lanes.size(); ++l)
            for (const auto& j : map.RoadData[r].Lanes[l].JointLanes) {
                // Joint lanes refer to their target by road and lane index, the same pair that
                // serves as key here.
                Key from{int(r), int(l)}, to{j.RoadID, j.LaneID};
                next[backwards ? to : from].push_back(backwards ? from : to);
            }
    std::set<Key> seen{{0, 0}};
    std::vector<Key> todo{{0, 0}};
    while (!todo.empty()) {
        Key at = todo.back();
        todo.pop_back();
        // Indexing the map adds an empty list for a lane without successors, which simply ends
        // that branch.
        for (const Key& k : next[at])
            if (seen.insert(k).second) todo.push_back(k);
    }
    return seen.size();
}

// Traffic that can drive into a part of the network it cannot leave piles up there.
TEST(CityGenerator, EveryLaneReachesEveryOtherLane) {
    const city::MapLevelData& map = Level().TrafficData.at(0);
    std::size_t total = 0;
    for (auto& road : map.RoadData) total += road.Lanes.size();
    // Two searches from one lane are enough for every pair: if it reaches all lanes and all lanes
    // reach it, any lane can get to any other by way of it. Comparing for equality also catches a
    // joint lane that names a lane not on the map, since it would push the count above the total.
    EXPECT_EQ(Reached(map, false), total);
    EXPECT_EQ(Reached(map, true), total);
}

TEST(CityGenerator, RaceLoopsStayInTheirDistrictsWithTheirAngles) {
    const LevelData& level = Level();
    ASSERT_EQ(level.waypointChains.size(), 6u);
    for (const auto& chain : level.waypointChains) {
        ASSERT_GE(chain.waypoints.size(), 20u) << chain.name;
        int straights = 0;
        for (const auto& wp : chain.waypoints) {
            EXPECT_EQ(city::DistrictOf(level, wp.position.x, wp.position.z), chain.district)
                << chain.name;
            // On a straight the way back lies at 90 degrees to the right axis.
            if (!wp.isTurn && std::fabs(wp.NextAngle - 90) < 1) ++straights;
        }
        // More than half of the points must be such straights: with 21 waypoints the halved count
        // is 10, so at least 11 are needed.
        EXPECT_GT(straights, int(chain.waypoints.size()) / 2) << chain.name;
    }
}

TEST(CityGenerator, TheMountainRoadClimbsInHairpinsToTheViewpoint) {
    const LevelData& level = Level();
    std::vector<const city::RoadSurface*> pieces;
    for (auto& r : level.roads)
        if (r.name.rfind("Hills_MountainRoad_", 0) == 0) pieces.push_back(&r);
    ASSERT_FALSE(pieces.empty());
    // Sorts by the number after the 19-character prefix. As text, piece 10 would come before piece
    // 2 and the joined line would jump back and forth.
    std::sort(pieces.begin(), pieces.end(), [](auto* a, auto* b) {
        return std::stoi(a->name.substr(19)) < std::stoi(b->name.substr(19));
    });
    std::vector<Vec3> line;
    for (auto* p : pieces) line.insert(line.end(), p->points.begin(), p->points.end());
    // The difference is signed, so the pieces must be numbered from the foot of the road to its
    // top.
    EXPECT_GT(line.back().y - line.front().y, 50);
    // Unwrapped heading and distance along, at each sample.
    std::vector<float> heading, along;
    float total = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        Vec3 d = line[i] - line[i - 1];
        float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // Skips points that coincide on the ground, such as an end repeated by the next piece.
        // They have no heading, and the grade below would divide by zero.
        if (flat < 0.01f) continue;
        // The grade stays drivable.
        EXPECT_LT(std::fabs(d.y) / flat, 0.13f) << "at " << line[i].x << ", " << line[i].z;
        float h = std::atan2(d.x, d.z) * engine::kRad2Deg;
        // Adds the shortest turn to the last heading so that the angle runs on past 180 degrees:
        // 170 followed by -170 is stored as 190. Otherwise crossing due south would look like a
        // swing of 340 degrees.
        if (!heading.empty()) h = heading.back() + engine::DeltaAngle(heading.back(), h);
        total += flat;
        heading.push_back(h);
        along.push_back(total);
    }
    // A hairpin: the heading swings by more than 120 degrees within 60 m.
    int hairpins = 0;
    // Where the last counted hairpin ended. The next must begin more than 60 m beyond it, so one
    // bend is not counted again from a later starting sample. The very low start lets the first
    // one count.
    float lastHairpin = -1e9f;
    for (std::size_t k = 0; k < heading.size(); ++k)
        for (std::size_t j = k + 1; j < heading.size() && along[j] - along[k] < 60; ++j)
            if (std::fabs(heading[j] - heading[k]) > 120 && along[k] - lastHairpin > 60) {
                ++hairpins;
                lastHairpin = along[j];
                break;
            }
    EXPECT_GE(hairpins, 3);
}

TEST(CityGenerator, TheHighwayBridgesTheRingRoadWhereTheyCross) {
    const LevelData& level = Level();
    city::RoadIndex roads(level.roads);
    // Ring road at x = 450, highway at z = 1000: two surfaces one above the other.
    float ring = 0, deck = 0;
    // Both queries use the same point, and only the third argument differs: 1 must give the lower
    // road and a million the one above it.
    ASSERT_TRUE(roads.SurfaceHeight(450, 1000, 1.0f, ring));
    ASSERT_TRUE(roads.SurfaceHeight(450, 1000, 1e6f, deck));
    // Measured from road surface to road surface, so the thickness of the deck is included.
    EXPECT_GT(deck - ring, 5.5f);
    int bridges = 0, pillars = 0;
    // The flag adds 1 for a bridge piece and 0 for any other.
    for (auto& r : level.roads) bridges += r.bridge;
    for (auto& s : level.structures) pillars += s.kind == "pillar";
    EXPECT_GT(bridges, 10);
    EXPECT_GT(pillars, 20);
}

TEST(CityGenerator, TheTestStripIsAStraightRoadWithARampAhead) {
    const LevelData& level = Level();
    const city::Pose& start = level.vehicleTestStart;
    Vec3 ahead = start.rotation * Vec3::forward();
    const city::RampData* ramp = nullptr;
    for (auto& r : level.ramps)
        if (r.name == "TestRamp") ramp = &r;
    ASSERT_NE(ramp, nullptr);
    // The distance along the starting heading only. A ramp off to the side would not change it by
    // its offset.
    float distance = Dot(ramp->pose.position - start.position, ahead);
    EXPECT_GT(distance, 100);
    city::RoadIndex roads(level.roads);
    // Walks the whole run-up in 10 m steps, so a bend or a gap in the road before the ramp shows
    // up with its distance.
    for (float s = 0; s < distance; s += 10)
        EXPECT_TRUE(roads.OnRoad(start.position + ahead * s)) << s;
}

TEST(CityGenerator, EveryDistrictHasARampWithALandingBigEnoughForAFlip) {
    const LevelData& level = Level();
    std::set<int> with;
    for (auto& r : level.ramps) {
        with.insert(r.district);
        // The landing's z size runs along the jump and its x size across it.
        EXPECT_GE(r.landing.size.z, 40) << r.name;
        EXPECT_GE(r.landing.size.x, r.width) << r.name;
        // The distance between the centres along this direction must exceed half of both lengths.
        // For a 10 m ramp and a 40 m landing that is 5 + 20, so the landing's centre must lie more
        // than 25 m ahead.
        Vec3 fwd = r.pose.rotation * Vec3::forward();
        // The landing starts past the lip, straight ahead.
        EXPECT_GT(Dot(r.landing.center - r.pose.position, fwd), r.length / 2 + r.landing.size.z / 2)
            << r.name;
    }
    // Equality also rules out a ramp with an id outside the six districts.
    EXPECT_EQ(with, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(CityGenerator, WaterHasExitPointsOnItsShoreAndParkedCarsCarryIds) {
    const LevelData& level = Level();
    ASSERT_EQ(level.water.size(), 2u);
    for (auto& w : level.water) {
        EXPECT_GE(w.exitPoints.size(), 3u) << w.name;
        // Centre plus half the height is the top of the water volume, which must stay below the
        // general ground level.
        EXPECT_LT(w.volume.center.y + w.volume.size.y / 2, level.groundY)
            << w.name;  // a car on a pier stays dry
    }
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(level.parkedCars.empty());
    for (auto& car : level.parkedCars) {
        EXPECT_GE(car.carID, 0);
        // Ids run from 0 up to, but not including, the number given in the settings.
        EXPECT_LT(car.carID, city::CityLevelSettings().parkedCarIds);
    }
}

}  // namespace
