#pragma once
// Splits an animated PNG into its image facts and its frames, each frame's image data
// inflated. Parsing pauses before every fcTL so a routine can spread it over frames.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/promo/ApngLimits.h"
#include "game/promo/FrameData.h"
#include "game/promo/ImageMetaData.h"

namespace promo {

enum class StepResult { Paused, Finished, Failed };

class ApngChunkParser {
public:
    // The bytes must outlive the parser.
    explicit ApngChunkParser(std::span<const uint8_t> fileBytes, ApngLimits limits = {});

    // Parses up to the next fcTL (Paused) or to the end.
    StepResult Step();
    StepResult RunToEnd();
    // Tools that convert a whole file at once: frames keep their compressed data until
    // InflateFrames inflates them all, on up to `threads` threads.
    void DeferInflation() { deferInflation_ = true; }
    StepResult InflateFrames(int threads);

    const std::string& error() const { return error_; }
    ImageMetaData& imageMetaData() { return imageMetaData_; }
    std::vector<FrameData>& frameData() { return frameData_; }

private:
    enum class Run { None, Idat, Fdat };

    StepResult Fail(std::string message);
    StepResult Finish();
    bool ReadChunk(std::span<const uint8_t>& data, std::string& type);
    bool CloseRun();
    bool AddFrameBytes(FrameData& frame, std::vector<uint8_t> bytes);
    bool HandleChunk(const std::string& type, std::span<const uint8_t> data);
    bool HandleHeader(std::span<const uint8_t> data);
    bool HandlePalette(std::span<const uint8_t> data);
    bool HandleTransparency(std::span<const uint8_t> data);
    bool HandleFrameControl(std::span<const uint8_t> data);
    bool HandleImageData(std::span<const uint8_t> data);
    bool HandleFrameImageData(std::span<const uint8_t> data);
    bool SetError(std::string message);

    std::span<const uint8_t> bytes_;
    ApngLimits limits_;
    size_t position_ = 0;
    bool started_ = false;
    bool pausedAtFrameControl_ = false;
    bool seenHeader_ = false;
    bool seenAnimationControl_ = false;
    Run run_ = Run::None;
    std::vector<uint8_t> runData_;
    size_t totalFrameBytes_ = 0;
    bool deferInflation_ = false;
    std::vector<std::optional<std::vector<uint8_t>>> deferredStreams_;  // by frame index
    std::string error_;
    ImageMetaData imageMetaData_;
    std::vector<FrameData> frameData_;
};

}  // namespace promo
