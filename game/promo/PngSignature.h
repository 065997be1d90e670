/*
 * Holds the eight bytes that open a PNG and tests whether a buffer begins with them.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace promo {

inline constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline bool HasPngSignature(std::span<const uint8_t> bytes) {
    // Keeps the loop below within a short or empty buffer.
    if (bytes.size() < kPngSignature.size()) return false;
    for (size_t i = 0; i < kPngSignature.size(); ++i)
        if (bytes[i] != kPngSignature[i]) return false;
    return true;
}

}  // namespace promo
