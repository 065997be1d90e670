// Animated adverts: the queue that turns one advert file at a time into cached frame files
// and loads them as textures, spread over frames so the menus stay smooth.
#include <chrono>
#include <future>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/promo/FrameFileNames.h"
#include "game/promo/IAS_Manager.h"
#include "game/promo/PngBasicInfo.h"

namespace promo {

using engine::Debug;

namespace {

// The longer steps of a conversion (inflating, encoding, writing and decoding frames) run
// on a worker thread while the routine waits frame by frame, so a large advert never
// holds up the menu. The work touches only what it was handed.
template <class T>
bool IsReady(const std::future<T>& task) {
    // A zero timeout makes this a poll, not a wait. It relies on the task having been started with
    // std::launch::async, as the tasks here are; a deferred one would report deferred each time
    // and never become ready.
    return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A frame file decoded into a new texture; null when it does not decode.
engine::Texture2DPtr DecodeTexture(std::span<const uint8_t> bytes) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (bytes.empty() || !texture->LoadImage(bytes.data(), bytes.size())) return nullptr;
    return texture;
}

bool IsPowerOfTwoSize(const engine::Texture2D& texture) {
    // Clearing the lowest set bit leaves 0 only for a power of two: 256 & 255 is 0, but 300 & 299
    // is 296. The n > 0 test is needed because 0 would pass the bit test.
    auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    return pot(texture.width()) && pot(texture.height());
}

// A menu picture, converted while the menu runs: small enough that copying its canvas stays
// well inside a frame.
ApngLimits InGameLimits() {
    ApngLimits limits;
    limits.maxDimension = 2048;
    // The extra 1 per row leaves room for the filter byte that PNG puts before each scanline, so
    // the limit is 2048 * 8193 = 16779264 bytes.
    limits.maxCanvasBytes = size_t{2048} * (1 + 2048 * 4);  // 2048 x 2048 RGBA
    return limits;
}

}  // namespace

// The advert whose texture this is. The catalogue's rotation picks the advert by shape
// and offset; the texture id identifies it without depending on where the rotation stands.
const AdData* IAS_Manager::FindAnimatedAdvert(IASAdSize adSize, int adTextureId) const {
    // The result points into advertData, so it must be used before the catalogue is rebuilt;
    // LoadAnimatedTextures copies the file name out of it straight away.
    for (const AdSlotData& slot : advertData.slotInts) {
        if (slot.slotInt != static_cast<int>(adSize)) continue;
        for (const AdData& advert : slot.advert)
            if (advert.adTextureId == adTextureId) return &advert;
    }
    return nullptr;
}

// Ends in one of three ways: the ready event is raised inside this call, the request joins the
// queue and the event comes later, or an error is logged and no event follows. Listeners should
// therefore subscribe before calling.
void IAS_Manager::LoadAnimatedTextures(int adTextureId, IASAdSize adSize, int adOffset) {
    if (adTextureId < 0 || adTextureId >= static_cast<int>(advertTextures.size())) {
        Debug::LogError("IAS animated texture requested for unknown texture id " +
                        std::to_string(adTextureId));
        return;
    }
    if (!advertTextures[adTextureId].animatedTextureFrames.empty()) {
        OnAnimatedTexturesReady.Invoke(adTextureId);
        return;
    }
    // An entry stays in the queue while it is being converted, so this also catches a repeat
    // request for the advert in progress; the single event at its end serves both.
    if (IsAnimatedTextureAlreadyInLoadQueue(adTextureId)) return;
    const AdData* advert = FindAnimatedAdvert(adSize, adTextureId);
    if (!advert) {
        Debug::LogError("IAS animated texture " + std::to_string(adTextureId) +
                        " has no advert in slot " + std::to_string(static_cast<int>(adSize)));
        return;
    }
    animatedTextureLoadQueue.push_back({adTextureId, "IAS_" + advert->fileName});
    // A longer queue means RunAnimatedTextureQueue is already going and will reach the new entry
    // by itself. Starting a second routine would convert two adverts at once and have both erase
    // from the same front.
    if (animatedTextureLoadQueue.size() != 1) return;
    engine::RoutineHandle handle =
        StartRoutine(RunAnimatedTextureQueue(engine::Application::persistentDataPath() + "/"));
    // A conversion that fails before its first wait has already emptied the queue.
    if (!animatedTextureLoadQueue.empty()) activeAnimatedTextureLoadRoutine = handle;
}

bool IAS_Manager::IsAnimatedTextureAlreadyInLoadQueue(int adTextureId) const {
    for (const auto& entry : animatedTextureLoadQueue)
        if (entry.adTextureId == adTextureId) return true;
    return false;
}

void IAS_Manager::DeleteAnimationFrames(const std::string& searchPattern) {
    engine::DataFolder folder(engine::Application::persistentDataPath());
    auto names = folder.List(searchPattern);
    if (!names) return;
    for (const std::string& name : *names) {
        if (advancedLogging)
            Debug::Log("Deleting old IAS frame to be rebuilt: " + (folder.Root() / name).string());
        folder.Delete(name);
    }
}

// One conversion at a time: each finished one, failed or not, makes way for the next.
engine::Routine IAS_Manager::RunAnimatedTextureQueue(std::string filePath) {
    while (!animatedTextureLoadQueue.empty()) {
        // Taken by copy because LoadAnimatedTextures may append during the wait below, and a
        // growing vector would invalidate a reference.
        AnimatedTextureQueueData entry = animatedTextureLoadQueue.front();
        co_await AsyncLoadAnimatedTextures(entry.adTextureId, filePath, entry.fileName);
        // The queue is checked again because it can be emptied during the wait, and erasing from
        // an empty vector is undefined. Erasing only now, not before the conversion, keeps the
        // entry visible to the duplicate check.
        if (!animatedTextureLoadQueue.empty())
            animatedTextureLoadQueue.erase(animatedTextureLoadQueue.begin());
    }
    activeAnimatedTextureLoadRoutine = {};
}

// Uses the cached frame files when the set is complete and otherwise rebuilds them from the advert
// file. Each early exit leaves the texture record untouched and raises no event, so a later
// request can try again.
engine::Routine IAS_Manager::AsyncLoadAnimatedTextures(int adTextureId, std::string filePath,
                                                       std::string fileName) {
    // The name is built from catalogue data, so it is checked before it is used to reach anything
    // in the data folder.
    if (!IsPlainFileName(fileName)) {
        Debug::LogError("Refusing animated IAS texture '" + fileName + "': not a plain file name");
        co_return;
    }
    engine::DataFolder folder(filePath);
    if (!folder.Exists(fileName)) {
        Debug::LogError("Animated IAS texture " + fileName + " doesn't exist on disk!");
        co_return;
    }
    // The worker gets its own copies of the folder and the name, so it doesn't depend on this
    // routine's variables.
    auto reading =
        std::async(std::launch::async, [folder, fileName] { return folder.ReadBytes(fileName); });
    co_await engine::WaitUntil{[&reading] { return IsReady(reading); }};
    auto bytes = reading.get();
    if (!bytes) {
        Debug::LogError("Failed to read cached IAS texture " + fileName +
                        " - the file cannot be read");
        co_return;
    }
    if (bytes->empty()) {
        Debug::LogError("Failed to read animated IAS texture " + fileName + " from disk!");
        co_return;
    }
    co_await engine::NextFrame{};

    int totalFrames = 0;
    std::vector<float> frameTimes;
    GetBasicPNGInfo(*bytes, totalFrames, frameTimes);
    std::vector<IASAnimatedFrameData> frames;
    // A file that reports no frames counts as not cached, so it goes to the rebuild branch, where
    // the full parser decides.
    if (AllFrameFilesExist(folder, fileName, totalFrames)) {
        co_await LoadCachedFrames(folder, fileName, frameTimes, frames);
    } else {
        // Clears leftovers first, so frames of an earlier, longer animation can't remain beside
        // the new set.
        DeleteAnimationFrames(FrameFilePattern(fileName));
        bool built = false;
        co_await BuildFrames(folder, fileName, *bytes, frames, built);
        if (!built) co_return;
    }
    // A catalogue reset while converting drops the records this id pointed at.
    if (adTextureId >= static_cast<int>(advertTextures.size())) co_return;
    // Looked up only after the last wait: advertTextures may have grown or been cleared meanwhile,
    // which would leave an earlier reference dangling.
    IASTextureData& record = advertTextures[adTextureId];
    record.animatedTextureFrames = std::move(frames);
    // Counted from the stored vector, because the local one has just been moved from.
    record.animationFrames = static_cast<int>(record.animatedTextureFrames.size());
    OnAnimatedTexturesReady.Invoke(adTextureId);
}

bool IAS_Manager::AllFrameFilesExist(const engine::DataFolder& folder, const std::string& fileName,
                                     int totalFrames) const {
    // Without this, a count of zero would skip the loop and pass as a complete set.
    if (totalFrames <= 0) return false;
    for (int i = 1; i <= totalFrames; ++i)
        if (!folder.Exists(FrameFileName(fileName, i))) return false;
    return true;
}

// Reads and decodes one frame at a time on a worker, then compresses it back in the routine. The
// number of frames loaded follows frameTimes.
engine::Routine IAS_Manager::LoadCachedFrames(const engine::DataFolder& folder,
                                              std::string fileName, std::vector<float> frameTimes,
                                              std::vector<IASAnimatedFrameData>& frames) {
    for (size_t i = 0; i < frameTimes.size(); ++i) {
        std::string name = FrameFileName(fileName, static_cast<int>(i) + 1);
        auto task = std::async(std::launch::async, [folder, name] {
            auto bytes = folder.ReadBytes(name);
            return bytes ? DecodeTexture(*bytes) : nullptr;
        });
        co_await engine::WaitUntil{[&task] { return IsReady(task); }};
        engine::Texture2DPtr texture = task.get();
        if (!texture) {
            Debug::LogError("Failed to load animation frame from cache into a Texture2D!");
            texture = std::make_shared<engine::Texture2D>(2, 2);
        }
        if (compressLoadedTextures) {
            if (IsPowerOfTwoSize(*texture))
                texture->Compress();
            else if (advancedLogging)
                Debug::Log("Cached animation frame " + (folder.Root() / name).string() +
                           " cannot be compressed as it's not POT size!");
        }
        frames.push_back({texture, frameTimes[i]});
    }
}

// The caller must look at built only after the wait, and ignore frames when it is false. The
// references and the byte view stay valid because AsyncLoadAnimatedTextures, which owns them, is
// suspended until this ends.
engine::Routine IAS_Manager::BuildFrames(const engine::DataFolder& folder, std::string fileName,
                                         std::span<const uint8_t> fileBytes,
                                         std::vector<IASAnimatedFrameData>& frames, bool& built) {
    built = false;
    ApngChunkParser parser(fileBytes, InGameLimits());
    bool parsed = false;
    co_await ProcessPNGChunks(parser, parsed);
    if (!parsed) co_return;
    ApngFrameBuilder builder(parser.imageMetaData(), parser.frameData());
    for (int i = 0; i < builder.frameCount(); ++i) {
        float frameTime = parser.frameData()[i].frameTime;
        builder.BeginFrame(i);
        bool composed = false;
        co_await ApplyFilteringAndBlending(builder, composed);
        if (!composed) {
            // Removes the frames already written for this advert, so a failure at frame 5 doesn't
            // leave files 1 to 4 behind.
            DeleteAnimationFrames(FrameFilePattern(fileName));
            co_return;
        }
        co_await engine::NextFrame{};
        // Frame files are numbered from 1, so frame 0 goes to file 1, matching AllFrameFilesExist
        // and LoadCachedFrames.
        std::string name = FrameFileName(fileName, i + 1);
        std::string path = (folder.Root() / name).string();
        struct Written {
            bool saved = false;
            engine::Texture2DPtr texture;
        };
        // The canvas stays as it is until the routine goes on, after the work is done.
        auto task = std::async(std::launch::async, [&builder, folder, name] {
            std::vector<uint8_t> file = builder.EncodeFrameFile();
            // The texture is decoded from the encoded bytes in memory, not read back from disk, so
            // a failed write still gives a frame to show now. If the file is then missing next
            // time, the whole set is rebuilt.
            return Written{folder.WriteBytes(name, file), DecodeTexture(file)};
        });
        co_await engine::WaitUntil{[&task] { return IsReady(task); }};
        Written written = task.get();
        if (!written.saved)
            Debug::LogError("IAS failed to create cached frame texture - cannot write " + path);
        AddGeneratedFrame(path, written.texture, frameTime, frames);
    }
    built = true;
}

engine::Routine IAS_Manager::ProcessPNGChunks(ApngChunkParser& parser, bool& parsed) {
    // Must come before the first Step: the inflating is put off so that it can run on the worker
    // below, once the chunks have been walked.
    parser.DeferInflation();
    StepResult result;
    while ((result = parser.Step()) == StepResult::Paused) co_await engine::NextFrame{};
    if (result == StepResult::Finished) {
        auto task = std::async(std::launch::async, [&parser] { return parser.InflateFrames(1); });
        co_await engine::WaitUntil{[&task] { return IsReady(task); }};
        // Replaces the result of the chunk walk, so the check below covers both stages.
        result = task.get();
    }
    parsed = result == StepResult::Finished;
    if (!parsed) Debug::LogError(parser.error());
}

// Expects BeginFrame to have been called for the frame. Composing runs in the routine itself, and
// each pause of the builder gives the menu a frame; only a finished canvas goes on to be encoded.
engine::Routine IAS_Manager::ApplyFilteringAndBlending(ApngFrameBuilder& builder, bool& composed) {
    StepResult result;
    while ((result = builder.ComposeStep()) == StepResult::Paused) co_await engine::NextFrame{};
    composed = result == StepResult::Finished;
    if (!composed) Debug::LogError(builder.error());
}

void IAS_Manager::AddGeneratedFrame(const std::string& path, engine::Texture2DPtr texture,
                                    float frameTime, std::vector<IASAnimatedFrameData>& frames) {
    // Unlike LoadCachedFrames, an undecodable frame is left out together with its time, and the
    // conversion carries on.
    if (!texture) {
        Debug::LogError("Failed to load generated animation frame " + path + " into a Texture2D!");
        return;
    }
    // A frame of another size is still added below, just uncompressed.
    if (compressLoadedTextures) {
        if (IsPowerOfTwoSize(*texture))
            texture->Compress();
        else
            Debug::LogError("Cached animation frame " + path +
                            " is incorrectly sized for compression!");
    }
    frames.push_back({texture, frameTime});
}

}  // namespace promo
