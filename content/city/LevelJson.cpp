#include "content/city/LevelJson.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace nlohmann {
template <>
struct adl_serializer<engine::Vec3> {
    static void to_json(json& j, const engine::Vec3& v) { j = json::array({v.x, v.y, v.z}); }
    static void from_json(const json& j, engine::Vec3& v) {
        v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
    }
};
template <>
struct adl_serializer<engine::Quat> {
    static void to_json(json& j, const engine::Quat& q) { j = json::array({q.x, q.y, q.z, q.w}); }
    static void from_json(const json& j, engine::Quat& q) {
        q = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
             j.at(3).get<float>()};
    }
};
template <>
struct adl_serializer<engine::Color> {
    static void to_json(json& j, const engine::Color& c) { j = json::array({c.r, c.g, c.b, c.a}); }
    static void from_json(const json& j, engine::Color& c) {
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
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(HeightFieldData, originX, originZ, cellSize,
                                                columns, rows, heights)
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

std::string WriteLevelJson(const LevelData& level) {
    return json(level).dump(1);
}

bool ReadLevelJson(const std::string& text, LevelData& level, std::string& error) {
    try {
        json j = json::parse(text);
        if (!j.is_object()) {
            error = "level JSON must be an object";
            return false;
        }
        LevelData read = j.get<LevelData>();
        level = std::move(read);
        return true;
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
}

bool SaveLevelFile(const LevelData& level, const std::string& path, std::string& error) {
    std::error_code ec;
    auto dir = std::filesystem::path(path).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << WriteLevelJson(level) << '\n';
        if (!out.good()) {
            error = "cannot write " + temp;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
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
    text << in.rdbuf();
    if (!ReadLevelJson(text.str(), level, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace city
