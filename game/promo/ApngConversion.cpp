/*
 * Converts an animated PNG to frame files in one call: the parser splits the file, its deferred
 * streams are inflated in parallel, and the builder composes canvases in order while batches of
 * them are encoded and written on several threads. The first error is kept in the result and stops
 * further work. On failure the files already written are removed and both lists are emptied, so a
 * caller sees either a full set or none.
 */
#include "game/promo/ApngConversion.h"

#include <algorithm>
#include <thread>

#include "game/promo/ApngChunkParser.h"
#include "game/promo/ApngFrameBuilder.h"
#include "game/promo/AtomicFileWrite.h"
#include "game/promo/FrameFileNames.h"

namespace promo {
namespace {

int Workers() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // worker.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Composition runs frame after frame, since each starts from the one before; the frame
// files are independent, so a batch of composed canvases is encoded and written at once.
void BuildFrames(ApngFrameBuilder& builder, const std::vector<FrameData>& frames,
                 std::string_view advertFileName, const std::filesystem::path& outDir,
                 ApngConversionResult& result) {
    const int workers = Workers();
    // The canvas is a copy, because the builder draws the next frame onto its own while this one
    // waits. Each thread touches only its own job, and errors are gathered after the join.
    struct Job {
        std::vector<uint8_t> canvas;
        std::filesystem::path path;
        std::string error;
    };
    std::vector<Job> batch;
    auto flush = [&] {
        std::vector<std::thread> threads;
        for (Job& job : batch)
            threads.emplace_back([&builder, &job] {
                std::string writeError;
                if (!WriteFileAtomically(job.path, builder.EncodeFrameFile(job.canvas), writeError))
                    job.error = "IAS failed to create cached frame texture - " + writeError;
            });
        for (std::thread& thread : threads) thread.join();
        for (Job& job : batch) {
            if (!job.error.empty() && result.error.empty()) result.error = job.error;
            // Only files that were written are listed, in frame order, since the caller deletes
            // exactly these on failure.
            if (job.error.empty()) result.frameFiles.push_back(job.path);
        }
        batch.clear();
    };
    for (int i = 0; i < builder.frameCount() && result.ok(); ++i) {
        float frameTime = frames[i].frameTime;
        builder.BeginFrame(i);
        if (builder.ComposeToEnd() == StepResult::Failed) {
            result.error = builder.error();
            break;
        }
        batch.push_back({builder.canvas(), outDir / FrameFileName(advertFileName, i + 1), {}});
        result.frameTimes.push_back(frameTime);
        // With 4 workers and 10 frames, batches go out after frames 4 and 8, and the call after
        // the loop writes the last 2.
        if (static_cast<int>(batch.size()) == workers) flush();
    }
    if (result.ok()) flush();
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
    parser.DeferInflation();
    // Inflation needs the complete frame list, so it runs only once parsing has succeeded.
    if (parser.RunToEnd() == StepResult::Failed ||
        parser.InflateFrames(Workers()) == StepResult::Failed) {
        result.error = parser.error();
        return result;
    }
    // The builder keeps references into the parser, which therefore has to be declared first and
    // outlive it.
    ApngFrameBuilder builder(parser.imageMetaData(), parser.frameData());
    BuildFrames(builder, parser.frameData(), advertFileName, outDir, result);
    if (!result.ok()) {
        // The error_code form of remove does not throw on a file system error, so the conversion's
        // own error is what gets reported.
        std::error_code ignored;
        for (const auto& path : result.frameFiles) std::filesystem::remove(path, ignored);
        result.frameFiles.clear();
        result.frameTimes.clear();
    }
    return result;
}

}  // namespace promo
