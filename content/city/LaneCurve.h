#pragma once
// The lane curve as the traffic system reads it: cubic with two inner points,
// quadratic with one, a straight line with none.
#include "content/city/LaneLevelData.h"

namespace city {

engine::Vec3 LanePoint(const LaneLevelData& lane, float t);
engine::Vec3 LaneTangent(const LaneLevelData& lane, float t);
// Sum of the distances between samples at t = i / accuracy, i < accuracy (the
// traffic system uses accuracy 10); 0 for an accuracy of 1 or less.
float LaneLength(const LaneLevelData& lane, int accuracy = 10);
// Fills CachedDir with the facing at t = 0, 0.2, ..., 1.
void StoreLaneRotations(LaneLevelData& lane);

}  // namespace city
