// The animated-advert queue and conversion routine inside a headless world.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/promo/FrameFileNames.h"
#include "game/promo/IAS_Manager.h"
#include "tests/game/promo/ApngTestFiles.h"
#include "tests/game/promo/PngOracle.h"
#include "tests/support/TestWorld.h"

namespace promo::test {
namespace {

namespace fs = std::filesystem;

// A 16x8 RGBA animation of `frames` frames, each delayed (i+1)/20 s; 120 rows tall when
// `tall` so composition has to pause after row 100.
Bytes AnimatedAdvert(int frames, bool tall = false) {
    // Only the first frame fills the canvas. Later ones are 8x4 patches blended over it at row 2,
    // so a correct result needs composition and not just decoding. The column i % 8 is at most 7,
    // and 7 + 8 = 15 stays inside the 16 pixel width, whatever the frame count.
    TestImage image;
    image.width = 16;
    image.height = tall ? 120 : 8;
    for (int i = 0; i < frames; ++i) {
        TestFrame f;
        f.width = i == 0 ? 16 : 8;
        f.height = i == 0 ? image.height : 4;
        f.x = i == 0 ? 0 : i % 8;
        f.y = i == 0 ? 0 : 2;
        f.blend = i == 0 ? 0 : 1;
        // Each frame gets its own delay, so a swapped or lost delay shows up: frames 0, 1 and 2
        // get 0.05, 0.10 and 0.15 s.
        f.delayNumerator = static_cast<uint16_t>(i + 1);
        f.delayDenominator = 20;
        f.pixels = PatternPixels(f.width, f.height, 4, i + 1);
        image.frames.push_back(std::move(f));
    }
    return BuildApng(image);
}

// Tests register adverts with AddAdvert, queue them on the manager, then step the world with Frame
// until the queue drains. The ids announced by the ready event collect in ready_, in order and
// with repeats kept, so one comparison checks both order and count.
class IASManagerTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        manager_ = engine::GameObject::Create("IAS")->AddComponent<IAS_Manager>();
        // Off by default, so that the 16x120 adverts are not caught up in the size check for
        // compression. The compression test turns it back on.
        manager_->compressLoadedTextures = false;
        // The event is reached through the class, not through manager_, and the lambda captures
        // this fixture. The returned handle is therefore kept for removal in TearDown.
        listener_ =
            IAS_Manager::OnAnimatedTexturesReady.Add([this](int id) { ready_.push_back(id); });
    }
    void TearDown() override {
        // Removed before the world is torn down, so nothing raised during teardown is recorded,
        // and no callback to a destroyed fixture is left behind.
        IAS_Manager::OnAnimatedTexturesReady.Remove(listener_);
        TestWorld::TearDown();
    }

    // An animated square advert with its file on disk; returns its texture id.
    int AddAdvert(const std::string& slot, const Bytes& file) {
        // All adverts share one slot entry, made on the first call; later calls append to it.
        if (manager_->advertData.slotInts.empty())
            manager_->advertData.slotInts.push_back({1, {}, 0, 0});
        AdData advert;
        advert.fileName = slot + "_animated.png";
        advert.hasAnimatedImage = true;
        // The id is the index that the new texture record is about to take, so it must be read
        // before emplace_back: 0 for the first advert, 1 for the second.
        advert.adTextureId = static_cast<int>(manager_->advertTextures.size());
        manager_->advertData.slotInts[0].advert.push_back(advert);
        manager_->advertTextures.emplace_back();
        // Empty bytes normally mean that no file is written, which gives the missing-file case. A
        // slot name containing "empty" gets a zero-length file instead. On disk the name carries
        // an IAS_ prefix that advert.fileName lacks.
        if (!file.empty() || slot.find("empty") != std::string::npos)
            WriteFile(dataDir().file("IAS_" + advert.fileName), file);
        return advert.adTextureId;
    }

    // The longer steps run on a worker thread, so frames go on until it is done too.
    void RunUntilQueueEmpty() {
        // The deadline ends the loop if the queue gets stuck. A timeout is not reported here, so
        // callers have to assert on the outcome.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!manager_->animatedTextureLoadQueue.empty() &&
               std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    std::string FramePath(const std::string& slot, int n) {
        // Frame files count from 1, while animatedTextureFrames counts from 0, so file 2 belongs
        // to index 1.
        return dataDir().file(FrameFileName("IAS_" + slot + "_animated.png", n));
    }

    IAS_Manager* manager_ = nullptr;
    std::vector<int> ready_;
    int listener_ = 0;
};

TEST_F(IASManagerTest, ConvertsOverManyFramesThenRaisesReadyWithFramesAndDelays) {
    int id = AddAdvert("1a", AnimatedAdvert(3, true));
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    EXPECT_TRUE(manager_->IsAnimatedTextureAlreadyInLoadQueue(id));
    // Reading, three fcTLs, two pauses composing 120 rows and three waits per frame file
    // cannot all happen within a few frames.
    RunFrames(8);
    EXPECT_TRUE(ready_.empty());
    RunUntilQueueEmpty();
    ASSERT_EQ(ready_, std::vector<int>{id});
    const IASTextureData& record = manager_->advertTextures[id];
    // Fatal checks, because the loop below indexes three frames.
    ASSERT_EQ(record.animationFrames, 3);
    ASSERT_EQ(record.animatedTextureFrames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(record.animatedTextureFrames[i].timeUntilFrameChange, (i + 1) / 20.0f);
        // Frames 2 and 3 are only 8 pixels wide in the source, so a width of 16 shows that whole
        // composed canvases are stored.
        EXPECT_EQ(record.animatedTextureFrames[i].texture->width(), 16);
        EXPECT_TRUE(fs::exists(FramePath("1a", i + 1)));
    }
    EXPECT_FALSE(manager_->activeAnimatedTextureLoadRoutine);
    EXPECT_FALSE(manager_->IsAnimatedTextureAlreadyInLoadQueue(id));

    // Frames already loaded: ready at once.
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    // No frame runs between the call and this check, so the event has to be raised inside
    // LoadAnimatedTextures itself.
    EXPECT_EQ(ready_, (std::vector<int>{id, id}));
}

TEST_F(IASManagerTest, QueueConvertsOneAdvertAtATimeAndIgnoresRepeats) {
    int first = AddAdvert("1a", AnimatedAdvert(2));
    int second = AddAdvert("1b", AnimatedAdvert(2));
    manager_->LoadAnimatedTextures(first, IASAdSize::Square, 0);
    manager_->LoadAnimatedTextures(second, IASAdSize::Square, 1);
    // The first advert is still queued, so this repeat must leave the size at 2.
    manager_->LoadAnimatedTextures(first, IASAdSize::Square, 0);
    ASSERT_EQ(manager_->animatedTextureLoadQueue.size(), 2u);
    while (ready_.empty()) {
        Frame();
        // Also checked after the frame that raises the first event, so the second advert may not
        // write a file even in that frame.
        EXPECT_FALSE(fs::exists(FramePath("1b", 1))) << "the second advert started early";
    }
    RunUntilQueueEmpty();
    EXPECT_EQ(ready_, (std::vector<int>{first, second}));
}

TEST_F(IASManagerTest, BrokenOrMissingAdvertsLogAndLetTheQueueMoveOn) {
    struct Case {
        std::string slot;
        Bytes file;
        std::string log;
    };
    // In order: no file, a zero-length file, a still image that has image data but no fcTL, and 40
    // bytes that match only the first byte of the PNG signature. The still image is 4x4 with 4
    // bytes per pixel, hence 64 bytes.
    std::vector<Case> cases = {
        {"1a", {}, "Animated IAS texture IAS_1a_animated.png doesn't exist on disk!"},
        {"1empty", {}, "Failed to read animated IAS texture IAS_1empty_animated.png from disk!"},
        {"1c", BuildStillPng(4, 4, 6, Bytes(64, 7)),
         "Invalid PNG! fcTL information missing before image data chunk!"},
        {"1d", Bytes(40, 0x89), "Invalid PNG! The loaded image was not a valid PNG/APNG format."},
    };
    engine::LogCapture log;
    std::vector<int> ids;
    for (const auto& c : cases) ids.push_back(AddAdvert(c.slot, c.file));
    // Queued behind all the broken adverts, so it becomes ready only if each failure leaves the
    // queue.
    int good = AddAdvert("1z", AnimatedAdvert(2));
    for (int id : ids) manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    manager_->LoadAnimatedTextures(good, IASAdSize::Square, 0);
    RunUntilQueueEmpty();
    for (const auto& c : cases) EXPECT_TRUE(log.contains(c.log)) << c.log;
    EXPECT_EQ(ready_, std::vector<int>{good});
    for (int id : ids) EXPECT_EQ(manager_->advertTextures[id].animationFrames, 0);
    EXPECT_FALSE(manager_->activeAnimatedTextureLoadRoutine);
}

TEST_F(IASManagerTest, RefusesAnAdvertNameThatLeavesTheDataFolder) {
    int id = AddAdvert("1a", AnimatedAdvert(2));
    // Changed after AddAdvert, so the valid file under the old name still exists but the advert no
    // longer points to it.
    manager_->advertData.slotInts[0].advert[0].fileName = "../1a_animated.png";
    WriteFile(dataDir().file("../IAS_../1a_animated.png"), AnimatedAdvert(2));
    engine::LogCapture log;
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    RunUntilQueueEmpty();
    EXPECT_TRUE(log.containsPart("not a plain file name"));
    EXPECT_TRUE(ready_.empty());
}

TEST_F(IASManagerTest, CachedFramesAreLoadedAndOneMissingFrameRebuildsThemAll) {
    int id = AddAdvert("1a", AnimatedAdvert(3));
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    RunUntilQueueEmpty();
    ASSERT_EQ(ready_.size(), 1u);

    // A recognisable 4x4 image in place of frame 2 shows whether the cache is read.
    Bytes marker = BuildStillPng(4, 4, 6, Bytes(64, 200));
    WriteFile(FramePath("1a", 2), marker);
    WriteFile(FramePath("1a", 9), marker);  // a stale frame of an older animation
    // Clearing the record makes the manager forget its loaded frames. Otherwise the next call
    // would report ready at once without looking at the disk.
    manager_->advertTextures[id] = {};
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    RunUntilQueueEmpty();
    // Still 3, so the stray frame 9 is not counted. Width 4 at index 1 proves that the marker was
    // read from disk and not converted again.
    ASSERT_EQ(manager_->advertTextures[id].animationFrames, 3);
    EXPECT_EQ(manager_->advertTextures[id].animatedTextureFrames[1].texture->width(), 4);
    EXPECT_FLOAT_EQ(manager_->advertTextures[id].animatedTextureFrames[2].timeUntilFrameChange,
                    0.15f);

    fs::remove(FramePath("1a", 3));
    manager_->advertTextures[id] = {};
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    RunUntilQueueEmpty();
    ASSERT_EQ(manager_->advertTextures[id].animationFrames, 3);
    // Only frame 3 was deleted, yet the marker in frame 2 is gone too: the whole set is rebuilt,
    // and the stale frame 9 is cleared with it.
    EXPECT_EQ(manager_->advertTextures[id].animatedTextureFrames[1].texture->width(), 16);
    EXPECT_TRUE(fs::exists(FramePath("1a", 3)));
    EXPECT_FALSE(fs::exists(FramePath("1a", 9)));
}

TEST_F(IASManagerTest, CompressionIsAppliedOnlyToPowerOfTwoFrames) {
    manager_->compressLoadedTextures = true;
    int id = AddAdvert("1a", AnimatedAdvert(2));  // 16x8: both sides powers of two
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    RunUntilQueueEmpty();
    ASSERT_EQ(manager_->advertTextures[id].animationFrames, 2);
    EXPECT_TRUE(manager_->advertTextures[id].animatedTextureFrames[0].texture->compressRequested());

    engine::LogCapture log;
    // 120 lies between 64 and 128, so the height is not a power of two.
    int odd = AddAdvert("1b", AnimatedAdvert(2, true));  // 16x120
    manager_->LoadAnimatedTextures(odd, IASAdSize::Square, 0);
    RunUntilQueueEmpty();
    EXPECT_TRUE(log.contains("Cached animation frame " + FramePath("1b", 1) +
                             " is incorrectly sized for compression!"));
    // The frame is still loaded and usable; it is merely left uncompressed.
    EXPECT_FALSE(
        manager_->advertTextures[odd].animatedTextureFrames[0].texture->compressRequested());
}

TEST_F(IASManagerTest, ForceStopEmptiesTheQueueAndStopsTheConversion) {
    int id = AddAdvert("1a", AnimatedAdvert(3, true));
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    // Two frames are too few to finish a tall advert, as the first test sees none ready after
    // eight, so the stop lands in mid-conversion.
    RunFrames(2);
    manager_->ForceStopIASActions();
    EXPECT_TRUE(manager_->animatedTextureLoadQueue.empty());
    // Gives any leftover work ample frames to raise a late event.
    RunFrames(200);
    EXPECT_TRUE(ready_.empty());
    manager_->LoadAnimatedTextures(id, IASAdSize::Square, 0);
    RunUntilQueueEmpty();
    // Exactly one id: the stopped run never reported, and the same advert can be queued again
    // afterwards.
    EXPECT_EQ(ready_, std::vector<int>{id});
}

TEST_F(IASManagerTest, DeleteAnimationFramesRemovesOnlyMatchingFiles) {
    // Only the names matter here, so one byte of content will do. The third shares the prefix but
    // has no _frame_ part, and the fourth belongs to another slot; both must survive the pattern.
    for (std::string name : {"IAS_1a_animated_frame_1.png", "IAS_1a_animated_frame_2.png",
                             "IAS_1a_animated.png", "IAS_1b_animated_frame_1.png"})
        WriteFile(dataDir().file(name), {1});
    manager_->DeleteAnimationFrames("IAS_1a_animated_frame_*");
    EXPECT_FALSE(fs::exists(dataDir().file("IAS_1a_animated_frame_1.png")));
    EXPECT_FALSE(fs::exists(dataDir().file("IAS_1a_animated_frame_2.png")));
    EXPECT_TRUE(fs::exists(dataDir().file("IAS_1a_animated.png")));
    EXPECT_TRUE(fs::exists(dataDir().file("IAS_1b_animated_frame_1.png")));
}

}  // namespace
}  // namespace promo::test
