#pragma once
// One whole conversion of an animated advert into frame files, without pausing. The game's
// routine runs the same parser and builder step by step; tools and benchmarks use this.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/promo/ApngLimits.h"

namespace promo {

struct ApngConversionResult {
    std::string error;  // empty on success
    std::vector<std::filesystem::path> frameFiles;
    std::vector<float> frameTimes;
    bool ok() const { return error.empty(); }
};

// Writes outDir/<advertFileName without extension>_frame_<N>.png for every frame. On failure
// the frame files this call wrote are removed again.
ApngConversionResult ConvertApngToFrameFiles(std::span<const uint8_t> fileBytes,
                                             std::string_view advertFileName,
                                             const std::filesystem::path& outDir,
                                             const ApngLimits& limits = {});

}  // namespace promo
