#pragma once
// Everything the open-world scene is made from: six districts with their
// spawn points and barriers, the terrain, the road surfaces, town blocks with
// their sidewalks, the lane network, race waypoint chains, ramps with their
// landing areas, water with its exit points, buildings, static structures,
// street furniture, landmarks, parked cars, the closed world edge and the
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
    std::string character;  // "downtown", "industrial", "harbour", "hills", "desert", "suburb"
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;  // ground area it covers
    bool town = false;  // raised blocks with sidewalks and kerbs between its roads
};

// A drivable surface. Two or more points: a strip of the given width along the
// centre line (heights included); one point: a round pad of that diameter.
struct RoadSurface {
    std::string name;
    std::string kind;  // "street", "avenue", "highway", "junction", "turnaround", "arena", "pier"
    std::vector<engine::Vec3> points;
    float width = 10;
    int district = 0;
    bool bridge = false;    // over water or another road: drawn with a deck and parapets
    bool markings = false;  // centre and edge lines
    int lanes = 1;          // per direction (strips)
    float laneWidth = 3.5f;
    float median = 0;
};

// A town block: raised by the kerb height above the roads around it, with a
// sidewalk band along its edges that face a road.
struct BlockData {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    int district = 0;
    std::string use;  // "buildings", "plaza", "park", "yard", "lot"
    // Which sides face a road (kerb and sidewalk): west, east, south, north.
    bool kerbWest = true, kerbEast = true, kerbSouth = true, kerbNorth = true;
};

// Ground heights on a regular grid (row-major, rows along z). Outside it the
// ground is flat at the base height.
struct HeightFieldData {
    float originX = 0, originZ = 0;
    float cellSize = 5;
    int columns = 0, rows = 0;  // vertices along x and along z
    std::vector<float> heights;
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
    int district = 0;
    bool loop = true;
    std::vector<WaypointData> waypoints;
};

// The barrier boxes of one district, hidden once the district is bought.
struct BarrierData {
    int district = 1;
    std::vector<Box> boxes;
    std::string name() const { return "map" + std::to_string(district); }
};

// A ramp rising along its facing from 0 to height over length (a curved foot,
// then straight to the lip), with the area beyond its lip kept clear for the
// landing. The sizes given are a district ramp's: taken at about 100 km/h it
// flies a car long enough for a flip.
struct RampData {
    std::string name;
    Pose pose;  // the foot's centre
    float width = 10;
    float length = 12;
    float height = 3.5f;
    int district = 0;
    Box landing;  // ground the car comes down on
};

struct WaterData {
    std::string name = "Water";
    Box volume;  // the trigger volume; the surface lies a little below its top
    float surfaceY = -0.4f;
    float floorY = -3.0f;
    std::vector<Pose> exitPoints;  // on the road beside the water, facing along it
};

struct ParkedCarData {
    Pose pose;
    int carID = 0;
};

struct BuildingData {
    Box box;  // stands on the ground: center.y is the ground height plus half its height
    engine::Color color;
    int district = 0;
    std::string style;  // "tower", "office", "house", "warehouse", "factory", "brick", "shop"
};

// Static solid pieces: district walls, the world edge, bridge pillars, parapets,
// stadium stands, container stacks, fences.
struct StructureData {
    std::string kind;
    Box box;  // center.y is the middle of the box
    engine::Color color;
};

// Street furniture. Street lights and signs are loose and can be knocked over;
// the rest stands firm.
struct PropData {
    std::string kind;  // "streetlight", "sign", "trafficlight", "tree", "pine", "palm", "cactus",
                       // "bench", "bollard"
    Pose pose;         // foot on the ground
    int district = 0;
};

// A named piece of scenery a district is known by, built by kind.
struct LandmarkData {
    std::string name;
    std::string kind;  // "spire", "cityhall", "chimney", "tank", "crane", "gantry", "lighthouse",
                       // "tower", "mast", "mesa", "stands", "church", "watertower", "letters"
    Pose pose;
    float scale = 1;
    int district = 0;
    Box footprint;  // what a car runs into
};

// A named prop the district purchases show or hide (a gate, a stadium fence, a bridge block).
struct UnlockPropData {
    std::string name;
    Box box;
};

// The closed edge: walls all round the playable area, which the player sees
// coming; cars that still get below killHeight are respawned.
struct WorldEdgeData {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;  // inside of the walls
    std::vector<Box> walls;
    float killHeight = -30;
};

struct LevelData {
    int seed = 0;
    float laneOffset = 1.875f;  // lane centre from the centre line of a one-lane-each-way street
    float kerbHeight = 0.15f;
    float groundY = -0.08f;  // flat ground lies a little below the roads
    std::vector<DistrictData> districts;
    std::vector<Pose> spawnPoses;  // one per district, by district number
    HeightFieldData terrain;
    std::vector<RoadSurface> roads;
    std::vector<BlockData> blocks;
    std::vector<MapLevelData> TrafficData;  // lane network per map; the city has one
    std::vector<WaypointChainData> waypointChains;
    std::vector<BarrierData> barriers;
    std::vector<RampData> ramps;
    std::vector<WaterData> water;
    std::vector<ParkedCarData> parkedCars;
    std::vector<BuildingData> buildings;
    std::vector<StructureData> structures;
    std::vector<PropData> props;
    std::vector<LandmarkData> landmarks;
    std::vector<UnlockPropData> unlockProps;
    WorldEdgeData edge;
    Pose SPAWNPOS;          // where a race respawn without a waypoint goes
    Pose vehicleTestStart;  // start of the straight test strip with its ramp
};

}  // namespace city
