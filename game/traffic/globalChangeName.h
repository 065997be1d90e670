#pragma once
// Level authoring: numbers the waypoint chains below it and their points from 1
// (holder k is "w<k>", its point j "w<k>w<j>", holderId = k, id = j), the numbers
// the waypoint traffic finds its spawn points and branches by.
#include "engine/core/Component.h"

class globalChangeName : public engine::Component {
public:
    int count = 0;  // waypoints numbered
    void ChangeNames();
};
