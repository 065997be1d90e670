/*
 * Converts level data to JSON text and back, and keeps that text in files. Saving runs from
 * SaveLevelFile through WriteLevelJson, which has nlohmann build a whole tree from the field
 * mappings and then print it. Loading runs from LoadLevelFile through ReadLevelJson, which parses
 * the text, maps it into a fresh LevelData and hands that over only once it has succeeded. The
 * mappings stand in order from the engine's vectors up to LevelData, because a type's conversion
 * has to be declared before a type holding it is converted.
 */
#include "content/city/LevelJson.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {
// A float as the double nearest its shortest decimal form, so files say 2.85
// rather than 2.8499999046325684 (and stay a third of the size).
double Short(float f) {
    // The shortest form of a float needs well under 32 characters, even with a sign and an
    // exponent.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return f;
    // Starts as the plain widened value, so d is still usable if the digits do not parse. Level
    // floats must be finite to round trip: nlohmann prints NaN and infinity as null, and reading a
    // null as a float throws.
    double d = f;
    std::from_chars(buf, end, d);
    return d;
}
}  // namespace

namespace nlohmann {
// The language wants these specialisations before the first use that would instantiate the general
// template, so they stay above the field lists.
template <>
struct adl_serializer<engine::Vec3> {
    static void to_json(json& j, const engine::Vec3& v) {
        j = json::array({Short(v.x), Short(v.y), Short(v.z)});
    }
    static void from_json(const json& j, engine::Vec3& v) {
        // at() throws if j is not an array or is too short, and ReadLevelJson turns that into an
        // error message. Elements after the third are ignored.
        v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
    }
};
template <>
struct adl_serializer<engine::Quat> {
    static void to_json(json& j, const engine::Quat& q) {
        j = json::array({Short(q.x), Short(q.y), Short(q.z), Short(q.w)});
    }
    static void from_json(const json& j, engine::Quat& q) {
        // The order is the one to_json writes, with w last.
        q = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
             j.at(3).get<float>()};
    }
};
template <>
struct adl_serializer<engine::Color> {
    static void to_json(json& j, const engine::Color& c) {
        j = json::array({Short(c.r), Short(c.g), Short(c.b), Short(c.a)});
    }
    static void from_json(const json& j, engine::Color& c) {
        // All four channels are required: an array of three does not default its alpha, it throws.
        c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
             j.at(3).get<float>()};
    }
};
}  // namespace nlohmann

namespace city {

// Field lists for the library's mapping; a field absent from a file keeps its default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(JointLaneData, RoadID, LaneID)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LaneLevelData, StartLane, EndLane, BezierPoints,
                                                CachedDir, RoadID, IsIntersection,
                                                WaitForClearIntersection, DontWaitForThisLane,
                                                JointLanes)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RoadLevelData, RoadObj, IntersectionID, RoadClosed,
                                                Lanes)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MapLevelData, RoadData)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Pose, position, rotation)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Box, center, size, yaw)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DistrictData, id, name, character, minX, minZ, maxX,
                                                maxZ, town)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RoadSurface, name, kind, points, width, district,
                                                bridge, markings, lanes, laneWidth, median)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BlockData, minX, minZ, maxX, maxZ, district, use,
                                                kerbWest, kerbEast, kerbSouth, kerbNorth)
// By hand: the heights are most of the file, so they are written short.
void to_json(json& j, const HeightFieldData& f) {
    json heights = json::array();
    // json itself has no reserve, so the array underneath is reached to avoid regrowing it over a
    // long list of heights.
    heights.get_ref<json::array_t&>().reserve(f.heights.size());
    for (float h : f.heights) heights.push_back(Short(h));
    // The keys must match those in from_json below. Only the heights go through Short; the other
    // floats are simply widened, so a cellSize of 0.1 would print as 0.10000000149011612.
    j = json{{"originX", f.originX}, {"originZ", f.originZ}, {"cellSize", f.cellSize},
             {"columns", f.columns}, {"rows", f.rows},       {"heights", std::move(heights)}};
}
void from_json(const json& j, HeightFieldData& f) {
    // Defaults come from a new object, not from f, so a missing key resets the field whatever f
    // held before. A key that is present with the wrong type throws.
    const HeightFieldData d;
    f.originX = j.value("originX", d.originX);
    f.originZ = j.value("originZ", d.originZ);
    f.cellSize = j.value("cellSize", d.cellSize);
    f.columns = j.value("columns", d.columns);
    f.rows = j.value("rows", d.rows);
    f.heights = j.value("heights", d.heights);
}
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WaypointData, position, rotation, size,
                                                percentspeed, NextAngle, isTurn)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WaypointChainData, name, district, loop, waypoints)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BarrierData, district, boxes)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RampData, name, pose, width, length, height,
                                                district, landing)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WaterData, name, volume, surfaceY, floorY,
                                                exitPoints)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ParkedCarData, pose, carID)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BuildingData, box, color, district, style)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StructureData, kind, box, color)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PropData, kind, pose, district)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LandmarkData, name, kind, pose, scale, district,
                                                footprint)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UnlockPropData, name, box)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WorldEdgeData, minX, minZ, maxX, maxZ, walls,
                                                killHeight)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LevelData, seed, laneOffset, kerbHeight, groundY,
                                                districts, spawnPoses, terrain, roads, blocks,
                                                TrafficData, waypointChains, barriers, ramps, water,
                                                parkedCars, buildings, structures, props, landmarks,
                                                unlockProps, edge, SPAWNPOS, vehicleTestStart)

std::string WriteLevelJson(const LevelData& level, bool indented) {
    // An indent of -1 makes dump put everything on one line. Strings in the level must be valid
    // UTF-8, or dump throws.
    return json(level).dump(indented ? 1 : -1);
}

bool ReadLevelJson(const std::string& text, LevelData& level, std::string& error) {
    try {
        json j = json::parse(text);
        // A bare array, number or null is valid JSON and gets past parse, so it is turned away
        // here. An empty object passes and gives a level made of defaults.
        if (!j.is_object()) {
            error = "level JSON must be an object";
            return false;
        }
        // Mapped into a local first: a throw halfway through the fields then leaves the caller's
        // level as it was.
        LevelData read = j.get<LevelData>();
        level = std::move(read);
        return true;
    } catch (const json::exception& e) {
        // The base of the library's exceptions, so syntax errors, wrong types and vectors that are
        // too short end here.
        error = e.what();
        return false;
    }
}

bool SaveLevelFile(const LevelData& level, const std::string& path, std::string& error) {
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. A failure here is not reported at once; it shows
    // when the temporary file cannot be opened.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    std::string temp = path + ".tmp";
    {
        // Binary keeps the line ends the same on each platform. The inner block closes the stream
        // before the rename, which Windows may refuse for an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << WriteLevelJson(level, true) << '\n';
        // A failed open also leaves the stream bad, so this one test covers opening and writing.
        if (!out.good()) {
            error = "cannot write " + temp;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The temporary file lies in the target's own directory, so this does not cross file systems.
    // The call clears ec on success, so an old error from create_directories cannot be mistaken
    // for a failed rename.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool LoadLevelFile(const std::string& path, LevelData& level, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    // An empty file yields empty text, which the parser rejects with a message like other bad
    // input.
    text << in.rdbuf();
    if (!ReadLevelJson(text.str(), level, error)) {
        // The parser knows only the text, so the path is put in front here.
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace city
