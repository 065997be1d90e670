#include "game/promo/ApngConversion.h"

#include "game/promo/ApngChunkParser.h"
#include "game/promo/ApngFrameBuilder.h"
#include "game/promo/AtomicFileWrite.h"
#include "game/promo/FrameFileNames.h"

namespace promo {
namespace {

void BuildFrames(ApngFrameBuilder& builder, const std::vector<FrameData>& frames,
                 std::string_view advertFileName, const std::filesystem::path& outDir,
                 ApngConversionResult& result) {
    for (int i = 0; i < builder.frameCount(); ++i) {
        float frameTime = frames[i].frameTime;
        builder.BeginFrame(i);
        if (builder.ComposeToEnd() == StepResult::Failed) {
            result.error = builder.error();
            return;
        }
        std::filesystem::path path = outDir / FrameFileName(advertFileName, i + 1);
        std::string writeError;
        if (!WriteFileAtomically(path, builder.EncodeFrameFile(), writeError)) {
            result.error = "IAS failed to create cached frame texture - " + writeError;
            return;
        }
        result.frameFiles.push_back(path);
        result.frameTimes.push_back(frameTime);
    }
}

}  // namespace

ApngConversionResult ConvertApngToFrameFiles(std::span<const uint8_t> fileBytes,
                                             std::string_view advertFileName,
                                             const std::filesystem::path& outDir,
                                             const ApngLimits& limits) {
    ApngConversionResult result;
    if (!IsPlainFileName(advertFileName)) {
        result.error = "Refusing animated advert name '" + std::string(advertFileName) +
                       "': not a plain file name";
        return result;
    }
    ApngChunkParser parser(fileBytes, limits);
    if (parser.RunToEnd() == StepResult::Failed) {
        result.error = parser.error();
        return result;
    }
    ApngFrameBuilder builder(parser.imageMetaData(), parser.frameData());
    BuildFrames(builder, parser.frameData(), advertFileName, outDir, result);
    if (!result.ok()) {
        std::error_code ignored;
        for (const auto& path : result.frameFiles) std::filesystem::remove(path, ignored);
        result.frameFiles.clear();
        result.frameTimes.clear();
    }
    return result;
}

}  // namespace promo
