#pragma once
// Base64 with the standard alphabet and '=' padding.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    // Nullopt for anything that is not canonical padded Base64 (wrong length, a character
    // outside the alphabet, misplaced padding, whitespace).
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
