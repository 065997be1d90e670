/*
 * Fills sixteen bytes from the random device, overwrites the version and variant bits, and prints
 * each byte as two hex digits.
 */
#include "game/analytics/Guid.h"

#include <cstdint>
#include <random>

std::string NewGuidText() {
    std::random_device source;
    std::uint8_t bytes[16];
    for (auto& b : bytes) b = static_cast<std::uint8_t>(source());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Hyphens go in before bytes 4, 6, 8 and 10, giving 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}
