/*
 * Draws numbers from one generator shared by the whole program, so each draw shifts the ones after
 * it. The fixed starting seed repeats the same sequence until InitState changes it.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& engineRng() {
    static std::mt19937 rng(12345u);
    return rng;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    engineRng().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engineRng());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Draw on a closed grid so both ends can come up.
    std::uint32_t r = engineRng()();
    double t = static_cast<double>(r) / 4294967295.0;
    return static_cast<float>(min + (max - min) * t);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

// Points in the cube's corners are thrown away and redrawn, which keeps the spread even; about
// half are accepted.
Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrLength() <= 1.0f) return v;
    }
}

}  // namespace engine
