#pragma once
// Authoring: walls along a waypoint chain, for a track's barriers. BuildWalls sets
// a copy of the wall template between every point and the next (and from the last
// back to the first with loopWall): in the middle of the pair, turned and parented
// like the first point, WeightWall wide, HeigthWall high and as long as the gap.
// The template is a 1 m block whose scale gives its size.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Waypoints_Holder;

class TorviWallBuilder : public engine::Component {
public:
    engine::Ref<Waypoints_Holder> wayholder;
    std::string wallMesh;     // the wall template's resource
    float HeigthWall = 2;     // m
    float WeightWall = 0.5f;  // m (the wall's thickness)
    bool loopWall = false;
    std::vector<engine::Ref<engine::GameObject>> walls;

    // Builds the walls afresh (the walls of an earlier build go first).
    void BuildWalls();
    // Gives every wall the current width and height; each keeps its length.
    void ChangeSettings();
    void DeleteWalls();
};
