#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace promo {

// Writes beside the target and renames over it, so a reader never sees half a frame file.
// False with a message on failure; the target is then left as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         std::string& error);

}  // namespace promo
