#pragma once
// The lane network as the level stores it, in the traffic system's own
// terms: maps of roads, roads of lanes, each lane a Bezier curve from its
// start to its end with 0 to 2 inner points, six stored facing rotations
// (t = 0, 0.2, ..., 1) and the lanes it continues into. The traffic manager
// turns this into its runtime records; ids are indices into these lists.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace city {

struct JointLaneData {
    int RoadID = 0;
    int LaneID = 0;
    bool operator==(const JointLaneData&) const = default;
};

struct LaneLevelData {
    engine::Vec3 StartLane;                  // where the lane begins (the curve's point 0)
    engine::Vec3 EndLane;                    // where it ends (point 3)
    std::vector<engine::Vec3> BezierPoints;  // inner control points; more than 2 are ignored
    std::array<engine::Quat, 6> CachedDir{};
    int RoadID = 0;
    bool IsIntersection = false;
    bool WaitForClearIntersection = false;
    bool DontWaitForThisLane = false;
    std::vector<JointLaneData> JointLanes;

    int JointLaneCount() const { return static_cast<int>(JointLanes.size()); }
};

struct RoadLevelData {
    std::string RoadObj;      // name of the road's scene object
    int IntersectionID = -1;  // -1: an ordinary road; 0 or more: the intersection it belongs to
    bool RoadClosed = false;
    std::vector<LaneLevelData> Lanes;

    int LaneCount() const { return static_cast<int>(Lanes.size()); }
};

struct MapLevelData {
    std::vector<RoadLevelData> RoadData;

    int RoadCount() const { return static_cast<int>(RoadData.size()); }
};

}  // namespace city
