#pragma once
// The player's race progress tracker on the player's car.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class playerPosition : public engine::Component {
public:
    int nWay = 0;
    int passedWay = 0;
    float PositionScore = 0;
    // The waypoints of the race, in order (filled by the race set-up).
    std::vector<engine::Ref<engine::GameObject>> waypoints;

    // The waypoint before the current one, or nullptr.
    engine::Transform* WaypointBefore() const {
        int i = nWay - 1;
        if (i < 0 || i >= static_cast<int>(waypoints.size()) || !waypoints[i]) return nullptr;
        return &waypoints[i]->transform();
    }
};
