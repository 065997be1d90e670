#include "content/city/LevelValidator.h"

#include <cmath>
#include <cstdio>

#include "content/city/LaneCurve.h"

namespace city {

using engine::Vec3;

namespace {

constexpr float kOnRoadHeight = 1.5f;
constexpr float kEdgeSlack = 0.05f;
constexpr float kJointGap = 0.5f;  // m a lane's end may miss the start of the lane it joins

std::string Fmt(Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

std::string LaneName(std::size_t map, std::size_t road, std::size_t lane) {
    return "map " + std::to_string(map) + " road " + std::to_string(road) + " lane " +
           std::to_string(lane);
}

class Checker {
public:
    explicit Checker(const LevelData& level) : level_(level) {}

    std::vector<std::string> Run() {
        Districts();
        for (std::size_t m = 0; m < level_.TrafficData.size(); ++m) LaneNetwork(m);
        if (level_.TrafficData.empty()) problems_.push_back("the lane network has no map");
        Waypoints();
        Barriers();
        Water();
        for (std::size_t i = 0; i < level_.parkedCars.size(); ++i) {
            const ParkedCarData& car = level_.parkedCars[i];
            OnRoad(car.pose.position, "parked car " + std::to_string(i));
            if (car.carID < 0)
                problems_.push_back("parked car " + std::to_string(i) + " has carID " +
                                    std::to_string(car.carID));
        }
        OnRoad(level_.SPAWNPOS.position, "SPAWNPOS");
        OnRoad(level_.vehicleTestStart.position, "the vehicle test start");
        return std::move(problems_);
    }

private:
    void OnRoad(Vec3 p, const std::string& what) {
        if (!IsOnRoad(level_, p)) problems_.push_back(what + " at " + Fmt(p) + " is not on a road");
    }

    void Districts() {
        if (level_.districts.size() != kDistrictCount)
            problems_.push_back("expected " + std::to_string(kDistrictCount) +
                                " districts, found " + std::to_string(level_.districts.size()));
        for (std::size_t i = 0; i < level_.districts.size(); ++i)
            if (level_.districts[i].id != int(i))
                problems_.push_back("district " + std::to_string(i) + " has id " +
                                    std::to_string(level_.districts[i].id));
        if (level_.spawnPoses.size() != kDistrictCount)
            problems_.push_back("expected " + std::to_string(kDistrictCount) +
                                " spawn points, found " + std::to_string(level_.spawnPoses.size()));
        for (std::size_t i = 0; i < level_.spawnPoses.size(); ++i)
            OnRoad(level_.spawnPoses[i].position, "spawn point " + std::to_string(i));
    }

    void LaneNetwork(std::size_t m) {
        const MapLevelData& map = level_.TrafficData[m];
        for (std::size_t r = 0; r < map.RoadData.size(); ++r) {
            const RoadLevelData& road = map.RoadData[r];
            if (road.Lanes.empty())
                problems_.push_back("map " + std::to_string(m) + " road " + std::to_string(r) +
                                    " (" + road.RoadObj + ") has no lane");
            for (std::size_t l = 0; l < road.Lanes.size(); ++l) Lane(map, m, r, l);
        }
    }

    void Lane(const MapLevelData& map, std::size_t m, std::size_t r, std::size_t l) {
        const LaneLevelData& lane = map.RoadData[r].Lanes[l];
        const std::string name = LaneName(m, r, l);
        if (lane.RoadID != int(r))
            problems_.push_back(name + " names road " + std::to_string(lane.RoadID));
        if (lane.BezierPoints.size() > 2)
            problems_.push_back(name + " has " + std::to_string(lane.BezierPoints.size()) +
                                " inner points (at most 2 are used)");
        float length = LaneLength(lane);
        if (!(length > 0) || !std::isfinite(length)) problems_.push_back(name + " has no length");
        for (const JointLaneData& j : lane.JointLanes) {
            char target[48];
            std::snprintf(target, sizeof target, "(%d, %d)", j.RoadID, j.LaneID);
            if (j.RoadID < 0 || j.RoadID >= map.RoadCount() || j.LaneID < 0 ||
                j.LaneID >= map.RoadData[std::size_t(j.RoadID)].LaneCount()) {
                problems_.push_back(name + ": joint lane " + std::string(target) +
                                    " does not exist");
                continue;
            }
            const LaneLevelData& next =
                map.RoadData[std::size_t(j.RoadID)].Lanes[std::size_t(j.LaneID)];
            if (engine::Distance(lane.EndLane, next.StartLane) > kJointGap)
                problems_.push_back(name + " ends at " + Fmt(lane.EndLane) +
                                    ", away from the start of its joint lane " +
                                    std::string(target));
        }
    }

    void Waypoints() {
        for (const WaypointChainData& chain : level_.waypointChains) {
            if (chain.waypoints.size() < 2)
                problems_.push_back("waypoint chain " + chain.name + " has fewer than 2 waypoints");
            for (std::size_t i = 0; i < chain.waypoints.size(); ++i)
                OnRoad(chain.waypoints[i].position,
                       "waypoint " + std::to_string(i) + " of " + chain.name);
        }
    }

    void Barriers() {
        for (int d = 1; d < kDistrictCount; ++d) {
            int found = 0;
            for (const BarrierData& b : level_.barriers)
                if (b.district == d && !b.boxes.empty()) ++found;
            if (found == 0) problems_.push_back("barrier map" + std::to_string(d) + " is missing");
        }
    }

    void Water() {
        for (std::size_t i = 0; i < level_.water.size(); ++i) {
            const WaterData& w = level_.water[i];
            std::string name = "water " + std::to_string(i);
            if (w.exitPoints.empty()) problems_.push_back(name + " has no exit point");
            for (std::size_t e = 0; e < w.exitPoints.size(); ++e)
                OnRoad(w.exitPoints[e], "exit point " + std::to_string(e) + " of " + name);
        }
    }

    const LevelData& level_;
    std::vector<std::string> problems_;
};

}  // namespace

bool IsOnRoad(const LevelData& level, Vec3 p) {
    for (const RoadSurface& road : level.roads) {
        float yaw = road.yaw * engine::kDeg2Rad;
        Vec3 forward{std::sin(yaw), 0, std::cos(yaw)}, right{std::cos(yaw), 0, -std::sin(yaw)};
        Vec3 local = p - road.center;
        if (std::fabs(Dot(local, forward)) <= road.length / 2 + kEdgeSlack &&
            std::fabs(Dot(local, right)) <= road.width / 2 + kEdgeSlack &&
            std::fabs(local.y) <= kOnRoadHeight)
            return true;
    }
    return false;
}

std::vector<std::string> ValidateLevel(const LevelData& level) {
    return Checker(level).Run();
}

}  // namespace city
