#include "content/city/CityGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/city/LaneCurve.h"

namespace city {

using engine::Quat;
using engine::Vec3;

namespace {

// Compass arms of an intersection; a car heading d has arm (d + 1) % 4 on its right.
enum Arm { North = 0, East = 1, South = 2, West = 3 };
constexpr Vec3 kArmDir[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
int Opposite(int a) {
    return (a + 2) % 4;
}
int RightOf(int heading) {
    return (heading + 1) % 4;
}
float YawOf(int heading) {
    return 90.0f * float(heading);
}

// Own generator so the city does not depend on (or disturb) the game's random state.
class Rng {
public:
    explicit Rng(unsigned seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() % 1000000) / 999999.0f; }
    int Range(int lo, int hiExclusive) {
        return lo + int(Next() % std::uint32_t(hiExclusive - lo));
    }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }

private:
    std::uint32_t state_;
};

struct LaneRef {
    int road = -1, lane = -1;
};

class Generator {
public:
    Generator(const CitySettings& s) : s_(s), rng_(s.seed) {}

    LevelData Run() {
        level_.seed = int(s_.seed);
        level_.laneOffset = s_.laneOffset;
        level_.TrafficData.resize(1);
        Districts();
        Roads();
        Intersections();
        Blocks();
        ParkedCars();
        Barriers();
        RaceChains();
        TestStrip();
        return std::move(level_);
    }

private:
    Vec3 Node(int i, int j) const { return {float(i) * s_.spacing, 0, float(j) * s_.spacing}; }
    float HalfRoad() const { return s_.roadWidth / 2; }
    int NodeIndex(int i, int j) const { return j * s_.columns + i; }
    bool HasNode(int i, int j) const { return i >= 0 && j >= 0 && i < s_.columns && j < s_.rows; }
    float GridMaxX() const { return float(s_.columns - 1) * s_.spacing; }
    float GridMaxZ() const { return float(s_.rows - 1) * s_.spacing; }
    float DistrictWidth() const {
        return s_.spacing * float(s_.columns) / float(s_.districtsAcross);
    }
    float DistrictDepth() const { return s_.spacing * float(s_.rows) / float(s_.districtsDown); }
    MapLevelData& Map() { return level_.TrafficData[0]; }

    void Districts() {
        static const char* kNames[] = {"Downtown", "Build City", "Red City",
                                       "Harbour",  "Stadium",    "Hills"};
        const float w = DistrictWidth(), d = DistrictDepth(), half = s_.spacing / 2;
        for (int r = 0; r < s_.districtsDown; ++r)
            for (int c = 0; c < s_.districtsAcross; ++c) {
                DistrictData dd;
                dd.id = r * s_.districtsAcross + c;
                dd.name = dd.id < 6 ? kNames[dd.id] : "District " + std::to_string(dd.id);
                dd.minX = c == 0 ? -s_.apron : float(c) * w - half;
                dd.maxX =
                    c == s_.districtsAcross - 1 ? GridMaxX() + s_.apron : float(c + 1) * w - half;
                dd.minZ = r == 0 ? -s_.apron : float(r) * d - half;
                dd.maxZ =
                    r == s_.districtsDown - 1 ? GridMaxZ() + s_.apron : float(r + 1) * d - half;
                level_.districts.push_back(dd);
                // On the northbound lane of the district's second column of roads.
                int i = 3 * c + 1, j = 3 * r;
                Vec3 p = Node(i, j) + kArmDir[North] * (HalfRoad() + 25) +
                         kArmDir[RightOf(North)] * s_.laneOffset;
                level_.spawnPoses.push_back({p, Quat::Euler(0, YawOf(North), 0)});
            }
    }

    // A segment lane from node p to node q heading h, kept on the right.
    LaneLevelData SegmentLane(Vec3 p, Vec3 q, int h, int roadId) const {
        LaneLevelData lane;
        Vec3 side = kArmDir[RightOf(h)] * s_.laneOffset;
        lane.StartLane = p + kArmDir[h] * HalfRoad() + side;
        lane.EndLane = q - kArmDir[h] * HalfRoad() + side;
        lane.RoadID = roadId;
        StoreLaneRotations(lane);
        return lane;
    }

    void AddSegment(int i, int j, int heading) {
        int di = heading == East ? 1 : 0, dj = heading == North ? 1 : 0;
        Vec3 a = Node(i, j), b = Node(i + di, j + dj);
        int roadId = Map().RoadCount();
        RoadLevelData road;
        road.RoadObj = std::string(heading == East ? "Road_h_" : "Road_v_") + std::to_string(i) +
                       "_" + std::to_string(j);
        road.Lanes.push_back(SegmentLane(a, b, heading, roadId));
        road.Lanes.push_back(SegmentLane(b, a, Opposite(heading), roadId));
        Map().RoadData.push_back(std::move(road));
        // Lane 0 leaves a through the heading's arm and arrives at b from the opposite arm.
        outgoing_[NodeIndex(i, j)][heading] = {roadId, 0};
        incoming_[NodeIndex(i + di, j + dj)][Opposite(heading)] = {roadId, 0};
        outgoing_[NodeIndex(i + di, j + dj)][Opposite(heading)] = {roadId, 1};
        incoming_[NodeIndex(i, j)][heading] = {roadId, 1};
        level_.roads.push_back({Map().RoadData.back().RoadObj, (a + b) * 0.5f,
                                s_.spacing - s_.roadWidth, s_.roadWidth, YawOf(heading)});
    }

    void Roads() {
        incoming_.assign(std::size_t(s_.columns * s_.rows), {});
        outgoing_.assign(std::size_t(s_.columns * s_.rows), {});
        for (int j = 0; j < s_.rows; ++j)
            for (int i = 0; i < s_.columns; ++i) {
                if (i + 1 < s_.columns) AddSegment(i, j, East);
                if (j + 1 < s_.rows) AddSegment(i, j, North);
            }
    }

    // The lane across an intersection from arm `from` to arm `to`.
    LaneLevelData TurnLane(Vec3 centre, int from, int to, int roadId) const {
        const int in = Opposite(from);  // heading while entering
        LaneLevelData lane;
        lane.StartLane = centre + kArmDir[from] * HalfRoad() + kArmDir[RightOf(in)] * s_.laneOffset;
        lane.EndLane = centre + kArmDir[to] * HalfRoad() + kArmDir[RightOf(to)] * s_.laneOffset;
        lane.RoadID = roadId;
        lane.IsIntersection = true;
        Vec3 corner =
            lane.StartLane + kArmDir[in] * Dot(lane.EndLane - lane.StartLane, kArmDir[in]);
        if (to == RightOf(in)) {
            lane.BezierPoints = {corner};
            lane.DontWaitForThisLane = true;  // a right turn crosses no other lane
        } else if (to != in) {
            lane.BezierPoints = {lane.StartLane + (corner - lane.StartLane) * 0.55f,
                                 lane.EndLane + (corner - lane.EndLane) * 0.55f};
            lane.WaitForClearIntersection = true;
        } else {
            // East-west is the main road: its straights go unless a waiting lane is busy.
            lane.WaitForClearIntersection = in == North || in == South;
        }
        StoreLaneRotations(lane);
        return lane;
    }

    void Intersections() {
        int intersection = 0;
        for (int j = 0; j < s_.rows; ++j)
            for (int i = 0; i < s_.columns; ++i, ++intersection) {
                const int n = NodeIndex(i, j);
                const int roadId = Map().RoadCount();
                RoadLevelData road;
                road.RoadObj = "Intersection_" + std::to_string(i) + "_" + std::to_string(j);
                road.IntersectionID = intersection;
                for (int from = 0; from < 4; ++from) {
                    LaneRef in = incoming_[std::size_t(n)][from];
                    if (in.road < 0) continue;
                    for (int to = 0; to < 4; ++to) {
                        LaneRef out = outgoing_[std::size_t(n)][to];
                        if (to == from || out.road < 0) continue;
                        LaneLevelData lane = TurnLane(Node(i, j), from, to, roadId);
                        lane.JointLanes.push_back({out.road, out.lane});
                        Map()
                            .RoadData[std::size_t(in.road)]
                            .Lanes[std::size_t(in.lane)]
                            .JointLanes.push_back({roadId, road.LaneCount()});
                        road.Lanes.push_back(std::move(lane));
                    }
                }
                Map().RoadData.push_back(std::move(road));
                level_.roads.push_back(
                    {Map().RoadData.back().RoadObj, Node(i, j), s_.roadWidth, s_.roadWidth, 0});
            }
    }

    int DistrictOf(Vec3 p) const { return DistrictAt(s_, p.x, p.z); }

    void Blocks() {
        const int across = s_.columns - 1, down = s_.rows - 1;
        // A lake in the west of the north row and a harbour basin in the east.
        std::vector<std::pair<int, int>> waterBlocks = {{0, down - 1}, {across - 1, down - 2}};
        std::vector<int> parkOf(level_.districts.size(), -1);
        std::vector<std::vector<int>> blocksOf(level_.districts.size());
        for (int bj = 0; bj < down; ++bj)
            for (int bi = 0; bi < across; ++bi) {
                if (std::find(waterBlocks.begin(), waterBlocks.end(), std::pair{bi, bj}) !=
                    waterBlocks.end())
                    continue;
                Vec3 c = (Node(bi, bj) + Node(bi + 1, bj + 1)) * 0.5f;
                blocksOf[std::size_t(DistrictOf(c))].push_back(bj * across + bi);
            }
        for (std::size_t d = 0; d < blocksOf.size(); ++d)
            if (!blocksOf[d].empty())
                parkOf[d] = blocksOf[d][std::size_t(rng_.Range(0, int(blocksOf[d].size())))];
        for (int bj = 0; bj < down; ++bj)
            for (int bi = 0; bi < across; ++bi) {
                Vec3 c = (Node(bi, bj) + Node(bi + 1, bj + 1)) * 0.5f;
                int d = DistrictOf(c);
                if (std::find(waterBlocks.begin(), waterBlocks.end(), std::pair{bi, bj}) !=
                    waterBlocks.end())
                    AddWater(bi, bj);
                else if (parkOf[std::size_t(d)] == bj * across + bi)
                    AddPark(c, d);
                else
                    AddBuildings(bi, bj, d);
            }
    }

    void AddWater(int bi, int bj) {
        WaterData w;
        w.name = "Water";
        Vec3 c = (Node(bi, bj) + Node(bi + 1, bj + 1)) * 0.5f;
        float inner = s_.spacing - s_.roadWidth;
        w.volume.center = {c.x, (w.floorY + 0.5f) / 2, c.z};
        w.volume.size = {inner, 0.5f - w.floorY, inner};
        // Exit points on the four roads around the basin, on its side of the road.
        for (int a = 0; a < 4; ++a) w.exitPoints.push_back(c + kArmDir[a] * (s_.spacing / 2 - 4));
        level_.water.push_back(std::move(w));
    }

    void AddPark(Vec3 c, int district) {
        RampData r;
        r.name = "Ramp" + std::to_string(level_.ramps.size());
        r.pose = {c, Quat::Euler(0, 90.0f * float(rng_.Range(0, 4)), 0)};
        r.height = rng_.Range(1.8f, 3.0f);
        level_.ramps.push_back(r);
        if (district == 1)
            level_.unlockProps.push_back({"buildCityUnlock", {c + Vec3{0, 2, 20}, {10, 4, 2}, 0}});
        if (district == 4)
            level_.unlockProps.push_back(
                {"stadiumUnlock", {c + Vec3{0, 1.5f, -20}, {30, 3, 1}, 0}});
    }

    void AddBuildings(int bi, int bj, int district) {
        const float x0 = Node(bi, bj).x + HalfRoad() + 3, z0 = Node(bi, bj).z + HalfRoad() + 3;
        const float usable = s_.spacing - s_.roadWidth - 6, lot = (usable - 4) / 2;
        const float tall = district == 0 ? 60.0f : 28.0f;
        for (int lz = 0; lz < 2; ++lz)
            for (int lx = 0; lx < 2; ++lx) {
                if (rng_.Chance(0.15f)) continue;  // a plaza
                float w = rng_.Range(lot * 0.5f, lot), d = rng_.Range(lot * 0.5f, lot);
                float h = rng_.Range(8.0f, tall);
                float lotX = x0 + float(lx) * (lot + 4), lotZ = z0 + float(lz) * (lot + 4);
                float cx = lotX + w / 2 + rng_.Range(0.0f, lot - w);
                float cz = lotZ + d / 2 + rng_.Range(0.0f, lot - d);
                float tint = rng_.Range(0.55f, 0.9f);
                BuildingData b;
                b.box = {{cx, h / 2, cz}, {w, h, d}, 0};
                b.color = {tint, tint * rng_.Range(0.85f, 1.0f), tint * rng_.Range(0.8f, 1.0f), 1};
                b.district = district;
                level_.buildings.push_back(b);
            }
    }

    void ParkedCars() {
        for (const RoadLevelData& road : Map().RoadData) {
            if (road.IntersectionID >= 0 || !rng_.Chance(s_.parkedCarChance)) continue;
            const LaneLevelData& lane = road.Lanes[0];
            Vec3 dir = (lane.EndLane - lane.StartLane).normalized();
            Vec3 right = Cross(Vec3::up(), dir);
            float along = rng_.Range(0.25f, 0.75f);
            ParkedCarData car;
            car.pose.position = engine::Lerp(lane.StartLane, lane.EndLane, along) +
                                right * (HalfRoad() - 1.4f - s_.laneOffset);
            car.pose.rotation = Quat::LookRotation(dir);
            car.carID = rng_.Range(0, s_.parkedCarIds);
            level_.parkedCars.push_back(car);
        }
    }

    // Each locked district is walled in on its own side of every inner boundary.
    void Barriers() {
        const float w = DistrictWidth(), d = DistrictDepth(), half = s_.spacing / 2;
        const float height = 3, inset = 1;
        for (const DistrictData& dd : level_.districts) {
            if (dd.id == 0) continue;
            BarrierData b;
            b.district = dd.id;
            int c = dd.id % s_.districtsAcross, r = dd.id / s_.districtsAcross;
            float cx = (dd.minX + dd.maxX) / 2, cz = (dd.minZ + dd.maxZ) / 2;
            float sx = dd.maxX - dd.minX, sz = dd.maxZ - dd.minZ;
            if (c > 0)
                b.boxes.push_back(
                    {{float(c) * w - half + inset, height / 2, cz}, {1, height, sz}, 0});
            if (c < s_.districtsAcross - 1)
                b.boxes.push_back(
                    {{float(c + 1) * w - half - inset, height / 2, cz}, {1, height, sz}, 0});
            if (r > 0)
                b.boxes.push_back(
                    {{cx, height / 2, float(r) * d - half + inset}, {sx, height, 1}, 0});
            if (r < s_.districtsDown - 1)
                b.boxes.push_back(
                    {{cx, height / 2, float(r + 1) * d - half - inset}, {sx, height, 1}, 0});
            // The southern apron with the test strip belongs to district 0 alone.
            if (r == 0) b.boxes.push_back({{cx, height / 2, dd.minZ + inset}, {sx, height, 1}, 0});
            level_.barriers.push_back(std::move(b));
        }
        // The road block between Build City and Red City, lifted once both are bought.
        float x = 2 * w - half;
        level_.unlockProps.push_back(
            {"redCity_BuildCityBridge",
             {{x, height / 2, Node(0, 1).z}, {s_.roadWidth + 2, height, 2}, 90}});
    }

    // The chain's waypoints along the right lane of a loop of nodes, every waypointSpacing metres.
    WaypointChainData Chain(const std::string& name, const std::vector<std::pair<int, int>>& loop) {
        WaypointChainData chain;
        chain.name = name;
        for (std::size_t k = 0; k < loop.size(); ++k) {
            auto [i0, j0] = loop[k];
            auto [i1, j1] = loop[(k + 1) % loop.size()];
            Vec3 p = Node(i0, j0), q = Node(i1, j1);
            int h = i1 > i0 ? East : i1 < i0 ? West : j1 > j0 ? North : South;
            float length = Distance(p, q);
            for (float s = 0; s < length - 1; s += s_.waypointSpacing) {
                WaypointData wp;
                wp.position = p + kArmDir[h] * s + kArmDir[RightOf(h)] * s_.laneOffset;
                wp.isTurn = s == 0;
                wp.size = {s_.roadWidth / 2 - 1, 2, 4};
                chain.waypoints.push_back(wp);
            }
        }
        auto& wps = chain.waypoints;
        for (std::size_t k = 0; k < wps.size(); ++k) {
            Vec3 to = wps[(k + 1) % wps.size()].position - wps[k].position;
            wps[k].rotation = Quat::LookRotation(to.normalized());
        }
        // Angle between the way back to the previous point and the point's right axis.
        for (std::size_t k = 0; k < wps.size(); ++k) {
            const WaypointData& prev = wps[(k + wps.size() - 1) % wps.size()];
            wps[k].NextAngle =
                engine::Angle(prev.position - wps[k].position, wps[k].rotation * Vec3::right());
        }
        return chain;
    }

    void RaceChains() {
        for (const DistrictData& dd : level_.districts) {
            int c = dd.id % s_.districtsAcross, r = dd.id / s_.districtsAcross;
            int i0 = 3 * c, j0 = 3 * r, i1 = std::min(i0 + 2, s_.columns - 1),
                j1 = std::min(j0 + 2, s_.rows - 1);
            level_.waypointChains.push_back(
                Chain("Race" + std::to_string(dd.id), {{i0, j0}, {i1, j0}, {i1, j1}, {i0, j1}}));
        }
        const WaypointData& start = level_.waypointChains[0].waypoints[1];
        level_.SPAWNPOS = {start.position, start.rotation};
    }

    void TestStrip() {
        const float z = -s_.apron - 40, length = 420;
        level_.roads.push_back({"TestStrip", {length / 2, 0, z}, length, s_.roadWidth, 90});
        // The access road from the south-west corner of the grid down to the strip.
        float top = -HalfRoad(), bottom = z + HalfRoad();
        level_.roads.push_back(
            {"TestStripAccess", {0, 0, (top + bottom) / 2}, top - bottom, s_.roadWidth, 0});
        level_.vehicleTestStart = {{10, 0, z + s_.laneOffset}, Quat::Euler(0, 90, 0)};
        RampData ramp;
        ramp.name = "TestRamp";
        ramp.pose = {{250, 0, z}, Quat::Euler(0, 90, 0)};
        ramp.width = 8;
        ramp.length = 14;
        ramp.height = 2.5f;
        level_.ramps.push_back(ramp);
    }

    const CitySettings& s_;
    Rng rng_;
    LevelData level_;
    std::vector<std::array<LaneRef, 4>> incoming_, outgoing_;  // per node, per arm
};

}  // namespace

int DistrictAt(const CitySettings& s, float x, float z) {
    float w = s.spacing * float(s.columns) / float(s.districtsAcross);
    float d = s.spacing * float(s.rows) / float(s.districtsDown);
    int c = std::clamp(int(std::floor((x + s.spacing / 2) / w)), 0, s.districtsAcross - 1);
    int r = std::clamp(int(std::floor((z + s.spacing / 2) / d)), 0, s.districtsDown - 1);
    return r * s.districtsAcross + c;
}

LevelData GenerateCity(const CitySettings& settings) {
    return Generator(settings).Run();
}

}  // namespace city
