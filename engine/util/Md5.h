#pragma once
// MD5 digests (for identifiers and cache names, not for security).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    static Digest Of(std::span<const std::uint8_t> bytes);
    static Digest Of(std::string_view bytes);
    // 32 lower-case hexadecimal digits.
    static std::string Hex(std::span<const std::uint8_t> bytes);
    static std::string Hex(std::string_view bytes);
    // 32 upper-case hexadecimal digits, for the identifiers that are written that way.
    static std::string HexUpper(std::string_view bytes);

private:
    static Digest Compute(const void* data, size_t size);
    static std::string ToHex(const Digest& digest, bool upper);
};

}  // namespace engine
