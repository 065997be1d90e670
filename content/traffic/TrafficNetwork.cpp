/*
 * Turns the city's level lanes into the road and lane tables the lane manager drives on. Each map
 * is converted in two passes: the first splits junction roads by crossing direction and records
 * where every lane lands, the second rewrites the lane links through that record. Only the first
 * map also yields the junction plans.
 */
#include "content/traffic/TrafficNetwork.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"

namespace traffic {

namespace {

// 0: the lane starts out along z (north or south); 1: along x.
int CrossingAxis(const city::LaneLevelData& lane) {
    // Reads the first cached direction, so the lane must have at least one. An exact diagonal
    // counts as z.
    engine::Vec3 f = lane.CachedDir[0] * engine::Vec3::forward();
    return std::fabs(f.z) >= std::fabs(f.x) ? 0 : 1;
}

TrafficLaneData MakeLane(const city::LaneLevelData& src) {
    TrafficLaneData lane;
    lane.StartLane = src.StartLane;
    lane.EndLane = src.EndLane;
    lane.Bezier.StartPoint = src.StartLane;
    lane.Bezier.EndPoint = src.EndLane;
    lane.Bezier.BezierPoints = src.BezierPoints;
    lane.Bezier.CachedDir = src.CachedDir;
    lane.Bezier.IsIntersection = src.IsIntersection;
    lane.Bezier.WaitForClearIntersection = src.WaitForClearIntersection;
    lane.Bezier.DontWaitForThisLane = src.DontWaitForThisLane;
    // Called once the curve's points, directions and flags are filled in.
    lane.Bezier.Awake();
    lane.WaitForClearIntersection = src.WaitForClearIntersection;
    lane.DontWaitForThisLane = src.DontWaitForThisLane;
    return lane;
}

// `junctions` may be null, in which case the roads are still split but no plans are collected.
MapTrafficData BuildMap(const city::MapLevelData& level, std::vector<JunctionPlan>* junctions) {
    // Where every level lane lands: (road, lane) -> (road, lane).
    std::vector<std::vector<JointLaneData>> where(level.RoadData.size());
    MapTrafficData map;
    std::map<int, std::size_t> junctionOf;
    for (std::size_t r = 0; r < level.RoadData.size(); ++r) {
        const city::RoadLevelData& src = level.RoadData[r];
        where[r].resize(src.Lanes.size());
        std::vector<std::vector<std::size_t>> groups(1);
        // A junction road whose lanes 0 and 2 run along z and lane 1 along x becomes two roads. If
        // they are the first ones, old lane 2 is now road 0 lane 1, and old lane 1 is road 1 lane
        // 0.
        if (src.IntersectionID >= 0) {
            groups.assign(2, {});
            for (std::size_t l = 0; l < src.Lanes.size(); ++l)
                groups[std::size_t(CrossingAxis(src.Lanes[l]))].push_back(l);
            // Lanes that all cross one way leave a single group, so the road keeps its plain name;
            // a junction road without lanes yields no road at all.
            std::erase_if(groups, [](const auto& g) { return g.empty(); });
        } else {
            for (std::size_t l = 0; l < src.Lanes.size(); ++l) groups[0].push_back(l);
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const int roadId = int(map.RoadData.size());
            TrafficRoadData road;
            road.RoadObj = groups.size() > 1 ? src.RoadObj + "_" + std::to_string(g) : src.RoadObj;
            road.IntersectionID = src.IntersectionID;
            road.RoadClosed = src.RoadClosed;
            for (std::size_t l : groups[g]) {
                where[r][l] = {roadId, int(road.Lanes.size())};
                road.Lanes.push_back(MakeLane(src.Lanes[l]));
                road.Lanes.back().RoadID = roadId;
            }
            road.LaneCount = int(road.Lanes.size());
            map.RoadData.push_back(std::move(road));
            if (junctions && src.IntersectionID >= 0) {
                // Maps a junction id to its place in the list, so several level roads with one id
                // extend the same plan. Each group adds a phase of its own.
                auto [it, added] = junctionOf.try_emplace(src.IntersectionID, junctions->size());
                if (added) junctions->push_back({src.IntersectionID, {}});
                (*junctions)[it->second].PhaseRoads.push_back({roadId});
            }
        }
    }
    // Joint lanes, in the new numbering; links to lanes that do not exist are dropped.
    for (std::size_t r = 0; r < level.RoadData.size(); ++r)
        for (std::size_t l = 0; l < level.RoadData[r].Lanes.size(); ++l) {
            // This pass has to wait until every road is placed, because a link may point to a road
            // that comes later in the level.
            const JointLaneData at = where[r][l];
            TrafficLaneData& lane =
                map.RoadData[std::size_t(at.RoadID)].Lanes[std::size_t(at.LaneID)];
            for (const city::JointLaneData& j : level.RoadData[r].Lanes[l].JointLanes) {
                if (j.RoadID < 0 || j.RoadID >= int(where.size()) || j.LaneID < 0 ||
                    j.LaneID >= int(where[std::size_t(j.RoadID)].size())) {
                    engine::Debug::LogError(
                        "Traffic: lane " + std::to_string(l) + " of road " + std::to_string(r) +
                        " continues into road " + std::to_string(j.RoadID) + " lane " +
                        std::to_string(j.LaneID) + ", which does not exist; that link is left out");
                    continue;
                }
                lane.JointLanes.push_back(where[std::size_t(j.RoadID)][std::size_t(j.LaneID)]);
            }
            lane.JointLaneCount = int(lane.JointLanes.size());
        }
    map.RoadCount = int(map.RoadData.size());
    return map;
}

}  // namespace

TrafficNetwork BuildTrafficNetwork(const std::vector<city::MapLevelData>& levelMaps) {
    TrafficNetwork net;
    for (std::size_t m = 0; m < levelMaps.size(); ++m)
        net.maps.push_back(BuildMap(levelMaps[m], m == 0 ? &net.junctions : nullptr));
    return net;
}

}  // namespace traffic
