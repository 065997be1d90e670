#pragma once
// Culling volumes from a view-projection: its six planes, and a sphere test.
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// The six planes of a view-projection (Gribb and Hartmann), as (normal, d) with inside >= 0.
inline void FrustumPlanes(const Mat4& m, Vec4 out[6]) {
    for (int i = 0; i < 3; ++i)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec4 p{m.at(3, 0) + sign * m.at(i, 0), m.at(3, 1) + sign * m.at(i, 1),
                   m.at(3, 2) + sign * m.at(i, 2), m.at(3, 3) + sign * m.at(i, 3)};
            float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
            out[i * 2 + (sign > 0)] = p;
        }
}

inline bool SphereVisible(const Vec4 planes[6], Vec3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (planes[i].x * c.x + planes[i].y * c.y + planes[i].z * c.z + planes[i].w < -r)
            return false;
    return true;
}

// The largest scale along the matrix's axes, for a bounding sphere's radius.
inline float MaxScale(const Mat4& m) {
    auto col = [&](int c) { return Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.sqrLength(); };
    return std::sqrt(std::fmax(col(0), std::fmax(col(1), col(2))));
}

}  // namespace engine
