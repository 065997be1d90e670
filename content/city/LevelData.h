#pragma once
// Everything the open-world scene is made from: districts and their spawn
// points, the road surfaces, the lane network, race waypoint chains, district
// barriers, ramps, water with its exit points, parked cars, buildings and the
// vehicle test strip. Generated from a seed, kept as JSON, checked by the
// level validator.
#include <string>
#include <vector>

#include "content/city/LaneLevelData.h"
#include "engine/core/Math.h"

namespace city {

struct Pose {
    engine::Vec3 position;
    engine::Quat rotation;
};

// An upright box turned by yaw degrees about the vertical axis.
struct Box {
    engine::Vec3 center;
    engine::Vec3 size{1, 1, 1};
    float yaw = 0;
};

struct DistrictData {
    int id = 0;
    std::string name;
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;  // ground area it covers
};

// A flat drivable rectangle: length runs along the yaw direction.
struct RoadSurface {
    std::string name;
    engine::Vec3 center;
    float length = 0;
    float width = 0;
    float yaw = 0;
};

struct WaypointData {
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 size{6, 2, 6};  // box an opponent may pick its random target in
    float percentspeed = 100;
    float NextAngle = 90;
    bool isTurn = false;
};

struct WaypointChainData {
    std::string name;
    bool loop = true;
    std::vector<WaypointData> waypoints;
};

// The barrier boxes of one district, hidden once the district is bought.
struct BarrierData {
    int district = 1;
    std::vector<Box> boxes;
    std::string name() const { return "map" + std::to_string(district); }
};

// A wedge rising along its facing from 0 to height over length.
struct RampData {
    std::string name;
    Pose pose;
    float width = 6;
    float length = 12;
    float height = 2.5f;
};

struct WaterData {
    std::string name = "Water";
    Box volume;  // the trigger volume; the surface is a little below its top
    float surfaceY = -0.4f;
    float floorY = -3.0f;
    std::vector<engine::Vec3> exitPoints;
};

struct ParkedCarData {
    Pose pose;
    int carID = 0;
};

struct BuildingData {
    Box box;  // stands on the ground: center.y is half its height
    engine::Color color;
    int district = 0;
};

// A named prop the district purchases show or hide (a gate, a stadium fence, a bridge block).
struct UnlockPropData {
    std::string name;
    Box box;
};

struct LevelData {
    int seed = 0;
    float laneOffset = 2.5f;
    std::vector<DistrictData> districts;
    std::vector<Pose> spawnPoses;  // one per district, by district number
    std::vector<RoadSurface> roads;
    std::vector<MapLevelData> TrafficData;  // lane network per map; the city has one
    std::vector<WaypointChainData> waypointChains;
    std::vector<BarrierData> barriers;
    std::vector<RampData> ramps;
    std::vector<WaterData> water;
    std::vector<ParkedCarData> parkedCars;
    std::vector<BuildingData> buildings;
    std::vector<UnlockPropData> unlockProps;
    Pose SPAWNPOS;          // where a race respawn without a waypoint goes
    Pose vehicleTestStart;  // start of the straight test strip with its ramp
};

}  // namespace city
