/*
 * Checks a level's data from the command line and returns 0 when it is sound and 1 otherwise. Both
 * entry points first obtain a LevelData, one by a JSON round trip of the generated city and one
 * from a file, and stop with the reader's error if that fails. What was read then goes to one
 * shared report, which validates it before it counts anything. Errors go to stderr and the summary
 * line to stdout.
 */
#include "content/city/CheckLevelCommand.h"

#include <cstdio>

#include "content/city/CityLevel.h"
#include "content/city/LevelJson.h"
#include "content/city/LevelValidator.h"

namespace city {
namespace {

std::size_t LaneCount(const LevelData& level) {
    std::size_t n = 0;
    for (auto& map : level.TrafficData)
        for (auto& road : map.RoadData) n += road.Lanes.size();
    return n;
}

std::size_t WaypointCount(const LevelData& level) {
    std::size_t n = 0;
    for (auto& chain : level.waypointChains) n += chain.waypoints.size();
    return n;
}

int Report(const LevelData& level, const std::string& source) {
    // The summary below is reached with an empty problem list; otherwise each problem gets its own
    // line, followed by the total.
    std::vector<std::string> problems = ValidateLevel(level);
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "level: %s\n", p.c_str());
        std::fprintf(stderr, "level %s: %zu problems\n", source.c_str(), problems.size());
        return 1;
    }
    std::size_t roads = 0;
    for (auto& map : level.TrafficData) roads += map.RoadData.size();
    engine::Vec2 extent = LevelExtent(level);
    std::printf(
        "level %s OK: extent %.0f x %.0f m, %zu districts, %zu spawn points, %zu road surfaces, "
        "%zu traffic roads, %zu lanes, %zu waypoint chains (%zu waypoints), %zu barriers, %zu "
        "ramps, %zu water volumes, %zu parked cars, %zu buildings, %zu props, %zu landmarks\n",
        source.c_str(), extent.x, extent.y, level.districts.size(), level.spawnPoses.size(),
        level.roads.size(), roads, LaneCount(level), level.waypointChains.size(),
        WaypointCount(level), level.barriers.size(), level.ramps.size(), level.water.size(),
        level.parkedCars.size(), level.buildings.size(), level.props.size(),
        level.landmarks.size());
    return 0;
}

}  // namespace

int RunCheckLevelCommand() {
    LevelData stored;
    std::string error;
    // Just the copy read back is kept and judged, so a value that the JSON loses or alters is seen
    // by the validator as it would be after loading.
    if (!ReadLevelJson(WriteLevelJson(CityLevel()), stored, error)) {
        std::fprintf(stderr, "level: the generated city does not read back: %s\n", error.c_str());
        return 1;
    }
    return Report(stored, "(generated, seed " + std::to_string(stored.seed) + ")");
}

int RunCheckLevelCommand(const std::string& levelJsonPath) {
    LevelData level;
    std::string error;
    if (!LoadLevelFile(levelJsonPath, level, error)) {
        std::fprintf(stderr, "level: %s\n", error.c_str());
        return 1;
    }
    return Report(level, levelJsonPath);
}

}  // namespace city
