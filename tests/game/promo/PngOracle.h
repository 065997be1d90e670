#pragma once
// The outside references the frame files are checked against: libpng for decoding and
// Debian's apngdis/apngasm for what an APNG viewer shows.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace promo::test {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
};

// Decodes any PNG with libpng, expanded to 8-bit RGBA; nullopt when libpng refuses it.
std::optional<RgbaImage> DecodeRgba(const std::filesystem::path& path);

// Pixels match when both are fully transparent or all four channels are equal. Returns an
// empty string or a description of the first difference.
std::string CompareRgba(const RgbaImage& ours, const RgbaImage& reference);

bool HaveTool(const std::string& name);
// Runs apngdis on the file; the extracted frames in order, or nullopt when it failed.
std::optional<std::vector<RgbaImage>> ApngdisFrames(const std::filesystem::path& apng,
                                                    const std::filesystem::path& workDir);
// apngasm output.png frame*.png with extra options; false when it failed.
bool RunApngasm(const std::filesystem::path& output,
                const std::vector<std::filesystem::path>& frames, const std::string& options);


}  // namespace promo::test
