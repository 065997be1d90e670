#pragma once
// The race tracks of the level data: a waypoint chain becomes a
// Waypoints_Holder with a Waypoint per point, started at a point with a
// straight ahead and room behind it for the starting grid.
#include <vector>

#include "content/city/LevelData.h"
#include "game/racing/RaceLevel.h"

class Waypoints_Holder;
namespace engine {
class Transform;
}

namespace races {

struct Track {
    Waypoints_Holder* holder = nullptr;
    bool loop = true;
    int start = 0;     // the chain's index of the track's first point (the start line)
    float length = 0;  // m, once round (to the last point of an open chain)
    int points = 0;
};

// Metres once round a loop, or from the first point to the last of an open chain.
float LapLength(const city::WaypointChainData& chain);

// The chain's index of the point to start from: the most straight road ahead
// of it, with the grid's length of road behind it on a loop.
int ChooseStart(const city::WaypointChainData& chain);

// The track object ("Track " + the chain's name) under `parent`, its points in
// race order from `start`. A chain of fewer than two points makes no track.
Track BuildTrack(const city::WaypointChainData& chain, int start, engine::Transform* parent);

// Metres to the right of the track's line (negative: to its left) of a line
// one lane toward the inside of the loop, on the roads the track runs along:
// the lane beside the racing one on a road of one lane each way, the inner
// lane of a wider carriageway. 0 for an open track or where no road is known.
float InsideLine(const city::WaypointChainData& chain, const std::vector<city::RoadSurface>& roads);

// The starting grid behind the start line, along the road: rows of two 8 m
// apart for `opponents` cars, then the player alone in the last row.
struct Grid {
    std::vector<GridSlot> opponents;
    GridSlot player;
};
Grid GridBehind(const city::WaypointChainData& chain, int start, int opponents);

}  // namespace races
