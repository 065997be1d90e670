/*
 * Builds the city's level data by running the placement steps in a fixed order over one shared
 * CityPlan, then hands out the finished level. The steps communicate only through that plan, so
 * each relies on what earlier ones left in it. The rest are helpers the steps share: district
 * lookup, road cross-sections, tests on turned boxes, and the plan's own ground, water, junction
 * and straight-road methods.
 */
#include "content/city/CityGenerator.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityPlan.h"
#include "content/city/HeightField.h"

namespace city {

using engine::Vec3;

namespace {

// District id by (column, row): row 0 is the south.
constexpr int kLayout[2][3] = {{4, 0, 1}, {3, 5, 2}};

struct DistrictInfo {
    const char* name;
    const char* character;
    bool town;
};
// Indexed by the ids in kLayout, so the row order must stay in step with it and with the district
// numbers given to ramps and landmarks.
constexpr DistrictInfo kInfo[6] = {
    {"Downtown", "downtown", true}, {"Build City", "industrial", true},
    {"Red City", "harbour", true},  {"Hills", "hills", false},
    {"Desert", "desert", false},    {"Suburb", "suburb", true},
};

}  // namespace

// Clamping gives points beyond the map to the nearest edge district, so x = -150 falls in column
// 0. The result is always 0 to 5, and callers index level.districts with it unchecked.
int DistrictAt(float x, float z) {
    int c = std::clamp(int(std::floor(x / kDistrictWidth)), 0, 2);
    int r = std::clamp(int(std::floor(z / kDistrictDepth)), 0, 1);
    return kLayout[r][c];
}

int DistrictAt(const CitySettings&, float x, float z) {
    return DistrictAt(x, z);
}

// The road kinds by their cross-section; what a profile leaves out keeps
// RoadProfile's default.
RoadProfile StreetProfile() {
    // The shoulder is the kerbside strip parked cars stand on.
    return {.kind = "street", .lanes = 1, .laneWidth = 3.5f, .shoulder = 2.5f};
}

RoadProfile AvenueProfile() {
    return {.kind = "avenue", .lanes = 2, .laneWidth = 3.5f, .median = 2, .shoulder = 2.0f};
}

RoadProfile HighwayProfile() {
    return {.kind = "highway",
            .lanes = 2,
            .laneWidth = 3.75f,
            .median = 2,
            .shoulder = 2.5f,
            .medianBarrier = true};
}

// The 1.25 shoulder, like CountryProfile's 1.5, is below the 2.4 PlaceParkedCars requires, so that
// step leaves these roads empty although their kind is "street".
RoadProfile MountainProfile() {
    return {.kind = "street", .lanes = 1, .laneWidth = 3.5f, .shoulder = 1.25f};
}

RoadProfile CountryProfile() {
    return {.kind = "street", .lanes = 1, .laneWidth = 3.75f, .shoulder = 1.5f};
}

// The upright rectangle enclosing the turned box: 10 by 4 at yaw 90 gives hx 2 and hz 5. At
// slanted yaws it covers more ground than the box itself.
Rect FootprintOf(const Box& b) {
    float r = b.yaw * engine::kDeg2Rad;
    float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    float hx = (b.size.x * c + b.size.z * s) / 2, hz = (b.size.x * s + b.size.z * c) / 2;
    return {b.center.x - hx, b.center.z - hz, b.center.x + hx, b.center.z + hz};
}

// Height is ignored. The margin moves each side outwards, so corners stay square: with margin 3, a
// point 3 past both sides still counts, though it is about 4.2 from the corner.
bool BoxCovers(const Box& b, float x, float z, float margin) {
    float r = b.yaw * engine::kDeg2Rad;
    float dx = x - b.center.x, dz = z - b.center.z;
    // Local axes: right (cos, -sin), forward (sin, cos) in (x, z).
    float lx = dx * std::cos(r) - dz * std::sin(r);
    float lz = dx * std::sin(r) + dz * std::cos(r);
    return std::fabs(lx) <= b.size.x / 2 + margin && std::fabs(lz) <= b.size.z / 2 + margin;
}

// Separating axis test: two rectangles are apart exactly when their projections leave a gap along
// one of the four side directions. Height plays no part.
bool BoxesOverlap(const Box& a, const Box& b, float margin) {
    auto axes = [](const Box& box, engine::Vec2 out[2]) {
        float r = box.yaw * engine::kDeg2Rad;
        out[0] = {std::cos(r), -std::sin(r)};
        out[1] = {std::sin(r), std::cos(r)};
    };
    auto project = [](const Box& box, engine::Vec2 axis, float grow) {
        engine::Vec2 ax[2];
        float r = box.yaw * engine::kDeg2Rad;
        ax[0] = {std::cos(r), -std::sin(r)};
        ax[1] = {std::sin(r), std::cos(r)};
        float c = box.center.x * axis.x + box.center.z * axis.y;
        float e = std::fabs(ax[0].x * axis.x + ax[0].y * axis.y) * (box.size.x / 2 + grow) +
                  std::fabs(ax[1].x * axis.x + ax[1].y * axis.y) * (box.size.z / 2 + grow);
        return std::pair{c - e, c + e};
    };
    engine::Vec2 all[4];
    axes(a, all);
    axes(b, all + 2);
    for (engine::Vec2 axis : all) {
        // Only a is grown, so margin is the whole gap wanted. Boxes 10 wide with centres 12 apart
        // give -5..5 and 7..17, a gap; margin 2 makes the first -7..7, and touching counts as
        // overlap.
        auto [a0, a1] = project(a, axis, margin);
        auto [b0, b1] = project(b, axis, 0);
        if (a1 < b0 || b1 < a0) return false;
    }
    return true;
}

float CityPlan::Ground(float x, float z) const {
    return TerrainHeight(level.terrain, x, z, level.groundY);
}

// False everywhere while level.water is empty, so it is useful only after PlaceWater.
bool CityPlan::Water(float x, float z, float margin) const {
    for (const WaterData& w : level.water)
        if (BoxCovers(w.volume, x, z, margin)) return true;
    return false;
}

int CityPlan::Node(float x, float z, float turnaround) {
    // Rounding to tenths makes 100.02 and 100.04 the same junction. A repeated call returns the
    // existing node and ignores its turnaround argument.
    auto key = std::pair{std::llround(x * 10), std::llround(z * 10)};
    auto it = nodeAt.find(key);
    if (it != nodeAt.end()) return it->second;
    // Junctions sit level on the ground, averaged over their pad.
    float y = 0;
    if (level.terrain.columns > 0) {
        float sum = 0;
        int n = 0;
        for (float dx = -8; dx <= 8; dx += 4)
            for (float dz = -8; dz <= 8; dz += 4) sum += RoadGround(x + dx, z + dz), ++n;
        // The mean of 25 samples, never below 0. Tiny heights snap to exactly 0 because Straight
        // compares node heights with 0 to choose a flat road.
        y = std::max(0.0f, sum / float(n));
        if (y < 0.05f) y = 0;
    }
    int id = graph.AddNode({x, y, z}, turnaround);
    nodeAt[key] = id;
    return id;
}

int CityPlan::Straight(int a, int b, const RoadProfile& profile, const std::string& name) {
    Vec3 pa = graph.NodePosition(a), pb = graph.NodePosition(b);
    RoadSpec spec;
    spec.name = name;
    spec.from = a;
    spec.to = b;
    spec.profile = profile;
    Vec3 d = pb - pa;
    // The longer axis picks the arms: from (0, 0) to (100, 0) the road leaves by East and arrives
    // at West. A tie goes to north and south.
    if (std::fabs(d.x) > std::fabs(d.z)) {
        spec.fromArm = d.x > 0 ? East : West;
        spec.toArm = d.x > 0 ? West : East;
    } else {
        spec.fromArm = d.z > 0 ? North : South;
        spec.toArm = d.z > 0 ? South : North;
    }
    // Between the ends only the midpoint's ground is sampled.
    bool hilly = std::fabs(RoadGround((pa.x + pb.x) / 2, (pa.z + pb.z) / 2)) > 0.05f || pa.y != 0 ||
                 pb.y != 0;
    spec.heights = hilly ? RoadSpec::Heights::FollowGround : RoadSpec::Heights::Flat;
    int id = graph.AddRoad(spec);
    // A negative id from AddRoad is not recorded under the name but still reaches the caller.
    if (id >= 0) roadIds[name] = id;
    return id;
}

void PlaceDistricts(CityPlan& plan) {
    plan.level.districts.resize(6);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            int id = kLayout[r][c];
            // Stored by id rather than by grid position, so level.districts[DistrictAt(x, z)]
            // works directly.
            DistrictData& d = plan.level.districts[std::size_t(id)];
            d.id = id;
            d.name = kInfo[id].name;
            d.character = kInfo[id].character;
            d.town = kInfo[id].town;
            d.minX = float(c) * kDistrictWidth;
            d.maxX = float(c + 1) * kDistrictWidth;
            d.minZ = float(r) * kDistrictDepth;
            d.maxZ = float(r + 1) * kDistrictDepth;
        }
}

LevelData GenerateCity(const CitySettings& settings) {
    CityPlan plan(settings);
    plan.level.seed = int(settings.seed);
    plan.level.laneOffset = StreetProfile().LaneOffset(0);
    PlaceDistricts(plan);
    ShapeTerrain(plan);
    LayRoads(plan);
    CarveTerrain(plan);
    PlaceWater(plan);
    LayBlocks(plan);
    PlaceRamps(plan);
    RaiseBuildings(plan);
    PlaceLandmarks(plan);
    // Must follow the ramps, buildings and landmarks: its clearance grid is filled once, at the
    // start, from the boxes present then, and keepClear holds the ramp and landmark areas.
    PlaceFurniture(plan);
    PlaceParkedCars(plan);
    BuildBounds(plan);
    PlaceSpawnsAndRaces(plan);
    // The level is a member of the local plan, so without the move it would be copied.
    return std::move(plan.level);
}

}  // namespace city
