#pragma once
// The lane manager's network made from the city's level data. Each junction's
// lanes are grouped by the direction they cross it in (along z, along x), one
// road per group with the junction's id, so its traffic lights can close one
// direction while the other drives; joint lanes are renumbered to match.
#include <vector>

#include "content/city/LaneLevelData.h"
#include "game/traffic/TrafficData.h"

namespace traffic {

// The roads of one junction, by phase: the lights give each list its green in turn.
struct JunctionPlan {
    int IntersectionID = -1;
    std::vector<std::vector<int>> PhaseRoads;
};

struct TrafficNetwork {
    std::vector<MapTrafficData> maps;
    std::vector<JunctionPlan> junctions;  // of map 0, the map the open world drives on
};

TrafficNetwork BuildTrafficNetwork(const std::vector<city::MapLevelData>& levelMaps);

}  // namespace traffic
