#include "game/promo/PngChecksums.h"

namespace promo {
namespace {

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::array<uint8_t, 4> BigEndian(uint32_t value) {
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

constexpr uint32_t kAdlerModulus = 65521;
// The most bytes the two sums can take before a 32-bit overflow forces the modulus.
constexpr size_t kAdlerBlock = 5552;

}  // namespace

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    return table;
}

uint32_t UpdateCrc32(uint32_t crc, std::span<const uint8_t> bytes) {
    const auto& table = CrcTable();
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t UpdateAdler32(uint32_t adler, std::span<const uint8_t> bytes) {
    uint32_t a = adler & 0xFFFF;
    uint32_t b = adler >> 16;
    size_t offset = 0;
    while (offset < bytes.size()) {
        size_t end = std::min(bytes.size(), offset + kAdlerBlock);
        for (; offset < end; ++offset) {
            a += bytes[offset];
            b += a;
        }
        a %= kAdlerModulus;
        b %= kAdlerModulus;
    }
    return (b << 16) | a;
}

std::array<uint8_t, 4> CalculateCRC(std::span<const uint8_t> input) {
    return BigEndian(UpdateCrc32(0, input));
}

std::array<uint8_t, 4> CalculateChunkCRC(std::span<const uint8_t> typeBytes,
                                         std::span<const uint8_t> dataBytes) {
    return BigEndian(UpdateCrc32(UpdateCrc32(0, typeBytes), dataBytes));
}

std::array<uint8_t, 4> CalculatezlibChecksum(std::span<const uint8_t> data) {
    return BigEndian(UpdateAdler32(1, data));
}

}  // namespace promo
