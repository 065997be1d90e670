#pragma once
// Checks level data before a scene is built from it: the lane network holds
// together, lanes have length, and every spawn point, waypoint, exit point and
// parked car stands on a road. Each problem is one readable line.
#include <string>
#include <vector>

#include "content/city/LevelData.h"

namespace city {

constexpr int kDistrictCount = 6;

std::vector<std::string> ValidateLevel(const LevelData& level);

// On a road surface: inside one of its rectangles and within 1.5 m of its height.
bool IsOnRoad(const LevelData& level, engine::Vec3 point);

}  // namespace city
