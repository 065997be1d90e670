#pragma once
// Reading the terrain's height field: bilinear between its grid points, the
// base height outside it.
#include "content/city/LevelData.h"

namespace city {

float TerrainHeight(const HeightFieldData& field, float x, float z, float base);
// Unit normal of the terrain there, from its neighbouring heights.
engine::Vec3 TerrainNormal(const HeightFieldData& field, float x, float z, float base);
bool InsideField(const HeightFieldData& field, float x, float z);

// The grid point at column i and row j (no range check).
inline float& FieldAt(HeightFieldData& f, int i, int j) {
    return f.heights[std::size_t(j) * std::size_t(f.columns) + std::size_t(i)];
}
inline float FieldAt(const HeightFieldData& f, int i, int j) {
    return f.heights[std::size_t(j) * std::size_t(f.columns) + std::size_t(i)];
}

}  // namespace city
