/*
 * Reads and appends integers with the highest byte first, whatever the machine's own byte order;
 * callers must make sure that enough bytes are there.
 */
#pragma once
// Big-endian fields as PNG stores them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace promo {

inline uint32_t ReadUint32BE(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline uint16_t ReadUint16BE(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// 0x01020304 is appended as 1, 2, 3, 4.
inline void AppendUint32BE(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

}  // namespace promo
