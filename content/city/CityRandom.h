#pragma once
// The city's own random numbers (xorshift), so a seed always gives the same
// city and generating it never disturbs the game's random state.
#include <cstdint>

namespace city {

class CityRandom {
public:
    explicit CityRandom(unsigned seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() % 1000000) / 999999.0f; }
    int Range(int lo, int hiExclusive) {
        return hiExclusive <= lo ? lo : lo + int(Next() % std::uint32_t(hiExclusive - lo));
    }
    bool Chance(float p) { return Range(0.0f, 1.0f) < p; }

private:
    std::uint32_t state_;
};

}  // namespace city
