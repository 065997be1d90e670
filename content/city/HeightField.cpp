/*
 * Turns a world position into grid units, picks the cell and reads the height from one of its two
 * flat triangles. TerrainHeight relies on InsideField to reject unusable grids and positions
 * outside, and TerrainNormal is built on TerrainHeight.
 */
#include "content/city/HeightField.h"

#include <algorithm>
#include <cmath>

namespace city {

bool InsideField(const HeightFieldData& f, float x, float z) {
    if (f.columns < 2 || f.rows < 2 || f.heights.size() != std::size_t(f.columns) * f.rows)
        return false;
    float u = (x - f.originX) / f.cellSize, v = (z - f.originZ) / f.cellSize;
    return u >= 0 && v >= 0 && u <= float(f.columns - 1) && v <= float(f.rows - 1);
}

float TerrainHeight(const HeightFieldData& f, float x, float z, float base) {
    if (!InsideField(f, x, z)) return base;
    float u = (x - f.originX) / f.cellSize, v = (z - f.originZ) / f.cellSize;
    // On the far edge u equals columns - 1; stepping back a cell keeps i + 1 in range, with s = 1.
    int i = std::min(int(u), f.columns - 2), j = std::min(int(v), f.rows - 2);
    float s = u - float(i), t = v - float(j);
    // The same two triangles per cell the terrain mesh draws (split along i,j -> i+1,j+1).
    float h00 = FieldAt(f, i, j), h10 = FieldAt(f, i + 1, j), h01 = FieldAt(f, i, j + 1),
          h11 = FieldAt(f, i + 1, j + 1);
    if (s >= t) return h00 + (h10 - h00) * s + (h11 - h10) * t;
    return h00 + (h11 - h01) * s + (h01 - h00) * t;
}

engine::Vec3 TerrainNormal(const HeightFieldData& f, float x, float z, float base) {
    // Near the field's edge a neighbour may lie outside and count as base.
    const float d = f.cellSize;
    float hx = TerrainHeight(f, x + d, z, base) - TerrainHeight(f, x - d, z, base);
    float hz = TerrainHeight(f, x, z + d, base) - TerrainHeight(f, x, z - d, base);
    return engine::Vec3{-hx, 2 * d, -hz}.normalized();
}

}  // namespace city
