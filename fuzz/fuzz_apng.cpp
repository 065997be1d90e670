// Feeds arbitrary bytes through the whole animated advert conversion short of the disk:
// quick info, chunk parser, composition of every frame and the frame file encoder.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/promo/ApngChunkParser.h"
#include "game/promo/ApngFrameBuilder.h"
#include "game/promo/PngBasicInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    int totalFrames = 0;
    std::vector<float> frameTimes;
    promo::GetBasicPNGInfo(bytes, totalFrames, frameTimes);

    // Small bounds keep each run fast; the checks are the same at any size.
    promo::ApngLimits limits;
    limits.maxDimension = 256;
    limits.maxCanvasBytes = size_t{1} << 18;
    limits.maxFrames = 32;
    limits.maxTotalFrameBytes = size_t{4} << 20;
    promo::ApngChunkParser parser(bytes, limits);
    if (parser.RunToEnd() != promo::StepResult::Finished) return 0;

    promo::ApngFrameBuilder builder(parser.imageMetaData(), parser.frameData());
    for (int i = 0; i < builder.frameCount(); ++i) {
        builder.BeginFrame(i);
        if (builder.ComposeToEnd() == promo::StepResult::Failed) return 0;
        std::vector<uint8_t> file = builder.EncodeFrameFile();
        if (file.size() < 8) __builtin_trap();
    }
    return 0;
}
