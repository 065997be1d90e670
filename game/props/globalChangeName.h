#pragma once
// Renumbers a tree of waypoint chains after points were added, moved or
// deleted by hand: the chains below its object become "w1", "w2", …, the
// points of chain n "wnw1", "wnw2", … with holderId n and id their place in
// the chain (from 1); `countWaypoints` counts the points.
#include "engine/core/Component.h"

class globalChangeName : public engine::Component {
public:
    int countWaypoints = 0;

    void ChangeNames();
};
