/*
 * Walks a PNG's chunks by their length fields to count animation frames and collect their delays,
 * without decoding pixels.
 */
#include "game/promo/PngBasicInfo.h"

#include <cstring>

#include "game/promo/PngBytes.h"

namespace promo {
namespace {

constexpr size_t kFirstChunk = 8;
// Length, type and CRC take four bytes each.
constexpr size_t kChunkOverhead = 12;
constexpr size_t kDelayEnd = 24;  // the delay fields end at fcTL byte 24

}  // namespace

// For example, 5/0 is read as 5/100, or 0.05 seconds.
float FrameDelaySeconds(uint16_t numerator, uint16_t denominator) {
    return static_cast<float>(numerator) /
           (denominator == 0 ? 100.0f : static_cast<float>(denominator));
}

void GetBasicPNGInfo(std::span<const uint8_t> bytes, int& totalFrames,
                     std::vector<float>& frameTimes) {
    totalFrames = 0;
    frameTimes.clear();
    size_t position = kFirstChunk;
    while (position < bytes.size() && bytes.size() - position >= kChunkOverhead) {
        const uint8_t* chunk = bytes.data() + position;
        size_t length = ReadUint32BE(chunk);
        // Subtracting from the remaining size cannot wrap, as the loop has ensured room for the
        // overhead; adding to a huge length could.
        if (length > bytes.size() - position - kChunkOverhead) return;
        if (std::memcmp(chunk + 4, "fcTL", 4) == 0 && length >= kDelayEnd) {
            const uint8_t* data = chunk + 8;
            ++totalFrames;
            frameTimes.push_back(
                FrameDelaySeconds(ReadUint16BE(data + 20), ReadUint16BE(data + 22)));
        }
        // Bytes after IEND are ignored.
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) return;
        position += kChunkOverhead + length;
    }
}

}  // namespace promo
