#pragma once
// Seedable random numbers: int ranges exclude the maximum, float ranges include it.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // min <= result < max; returns min when max <= min.
    static int Range(int min, int max);
    // min <= result <= max.
    static float Range(float min, float max);
    // 0 <= value <= 1.
    static float value();
    static Vec3 insideUnitSphere();
};

}  // namespace engine
