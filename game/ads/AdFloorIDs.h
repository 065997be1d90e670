#pragma once
// The floors of one ad slot: its ad unit ids in waterfall order, tried from the first.
#include <string>
#include <vector>

struct AdFloorIDs {
    std::vector<std::string> floorId;
};
