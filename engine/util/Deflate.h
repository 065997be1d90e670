#pragma once
// Raw DEFLATE streams (no zlib or gzip header), the form the class library's
// deflate stream reads and writes.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Deflate {
public:
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> bytes);
    // Nullopt (logged) for a damaged or truncated stream.
    static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
