#pragma once
// The world's edge: where its walls stand, and the rising ground beyond them
// (hills to the west and north, mesas south, cliffs past the sea) that
// closes the view. The hills' height field and the scenery ring agree on it.
#include <algorithm>
#include <cmath>

namespace city::rim {

// Inside of the walls: the land, and the sea east of the industrial area's wall.
inline constexpr float kWest = -40, kSouth = -40, kNorth = 2440, kLandEast = 2740;
inline constexpr float kSeaEast = 3000, kSeaSouth = 1175;

// Metres from (x, z) to the walled area (0 inside it).
inline float DistanceOutside(float x, float z) {
    auto rect = [&](float x0, float z0, float x1, float z1) {
        float dx = std::max({x0 - x, 0.0f, x - x1}), dz = std::max({z0 - z, 0.0f, z - z1});
        return std::sqrt(dx * dx + dz * dz);
    };
    return std::min(rect(kWest, kSouth, kLandEast, kNorth),
                    rect(kLandEast, kSeaSouth, kSeaEast, kNorth));
}

// Height above the flat ground of the rising rim at (x, z).
inline float Height(float x, float z) {
    float d = DistanceOutside(x, z);
    if (d <= 0) return 0;
    float t = std::clamp(d / 230.0f, 0.0f, 1.0f);
    float rise = t * t * (3 - 2 * t);
    float noise = 0.5f * std::sin(x / 61.0f) * std::sin(z / 47.0f) +
                  0.3f * std::sin((x + z) / 23.0f) + 0.2f * std::sin(x / 11.0f - z / 13.0f);
    return 75 * rise * (0.78f + 0.22f * noise);
}

}  // namespace city::rim
