#pragma once
// Raw DEFLATE both ways. PNG wraps the raw stream itself (zlib header in front,
// Adler-32 behind), so these never add or check either.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace promo {

struct InflateResult {
    std::vector<uint8_t> bytes;
    std::string error;  // empty on success
};

// Inflates at most maxBytes; a stream that would yield more is an error, since a frame's
// rows never need more than their size.
InflateResult DecompressDatastream(std::span<const uint8_t> deflateBytes, size_t maxBytes);

struct DeflateOutput {
    // The zlib header that truthfully describes the stream this compressor writes.
    std::array<uint8_t, 2> zlibHeader;
    std::vector<uint8_t> bytes;
};

DeflateOutput CompressDatastream(std::span<const uint8_t> decompressedBytes);

}  // namespace promo
