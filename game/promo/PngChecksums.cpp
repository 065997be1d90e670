#include "game/promo/PngChecksums.h"

#include <zlib.h>

#include <climits>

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

}  // namespace

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    return table;
}

// zlib's CRC-32 and Adler-32 are the PNG standard's, computed several bytes at a time; the
// table above stays the reference the tests hold them to.
uint32_t UpdateCrc32(uint32_t crc, std::span<const uint8_t> bytes) {
    // zlib takes a null buffer as a request for the start value.
    if (bytes.empty()) return crc;
    size_t offset = 0;
    do {
        size_t chunk = std::min<size_t>(bytes.size() - offset, UINT_MAX);
        crc = static_cast<uint32_t>(crc32(crc, bytes.data() + offset, static_cast<uInt>(chunk)));
        offset += chunk;
    } while (offset < bytes.size());
    return crc;
}

uint32_t UpdateAdler32(uint32_t adler, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return adler;
    size_t offset = 0;
    do {
        size_t chunk = std::min<size_t>(bytes.size() - offset, UINT_MAX);
        adler =
            static_cast<uint32_t>(adler32(adler, bytes.data() + offset, static_cast<uInt>(chunk)));
        offset += chunk;
    } while (offset < bytes.size());
    return adler;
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
