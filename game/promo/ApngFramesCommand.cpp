/*
 * Runs the frame conversion as a command: it checks and reads the input file, makes sure the
 * output folder exists, converts, and prints the number of frames. Any failure it detects is
 * logged and gives 1; success gives 0.
 */
#include "game/promo/ApngFramesCommand.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "game/promo/ApngConversion.h"

namespace promo {
namespace {

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return false;
    // An empty file counts as read here; the caller refuses it by testing for empty bytes.
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

}  // namespace

int RunApngFramesCommand(const std::string& in, const std::string& outDir) {
    std::filesystem::path inPath(in);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(inPath, ec)) {
        engine::Debug::LogError("Animated IAS texture " + in + " doesn't exist on disk!");
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(inPath, bytes) || bytes.empty()) {
        engine::Debug::LogError("Failed to read animated IAS texture " + in + " from disk!");
        return 1;
    }
    std::filesystem::create_directories(outDir, ec);
    // The folder itself is tested, not the result of creating it, so one that already existed is
    // accepted.
    if (!std::filesystem::is_directory(outDir, ec)) {
        engine::Debug::LogError("apng-frames: cannot create output folder " + outDir);
        return 1;
    }
    ApngConversionResult result =
        ConvertApngToFrameFiles(bytes, inPath.filename().string(), outDir);
    if (!result.ok()) {
        engine::Debug::LogError(result.error);
        return 1;
    }
    std::printf("apng-frames: %zu frames\n", result.frameFiles.size());
    std::fflush(stdout);
    return 0;
}

}  // namespace promo
