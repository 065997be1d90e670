#pragma once
// Checks level data before a scene is built from it, each problem one
// readable line: the districts and their extent, the lane network holds
// together and every lane and waypoint lies on a road, every spawn point is
// on a road in its district facing at least 300 m of open road, every ramp
// has a clear landing, water has exit points, every district can be reached
// by road from every other once the barriers are open (and not before), and
// the world's edge is closed.
#include <string>
#include <vector>

#include "content/city/LevelData.h"

namespace city {

constexpr int kDistrictCount = 6;
constexpr float kSpawnOpenRoad = 300;  // m of open road ahead of a spawn point

std::vector<std::string> ValidateLevel(const LevelData& level);

// On a road surface: inside one in plan and within 1.5 m of its height.
bool IsOnRoad(const LevelData& level, engine::Vec3 point);

// Width (x) and depth (z) of the ground the districts cover together, in m.
engine::Vec2 LevelExtent(const LevelData& level);

// The district whose area holds the point (the nearest one outside them all).
int DistrictOf(const LevelData& level, float x, float z);

}  // namespace city
