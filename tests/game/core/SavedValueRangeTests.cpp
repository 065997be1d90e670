// Saved values that make no sense for what they mean are read as their
// defaults, through the game's own start-up and scenes, logged once, and the
// other keys are left as they were.
#include <gtest/gtest.h>

#include <functional>

#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureResources.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/util/Base64.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/run/RunState.h"
#include "tests/game/drive/DriveFixture.h"
#include "tests/support/PngHeader.h"
#include "tests/support/TestWorld.h"

namespace {
using engine::PlayerPrefs;

// Zeroes the equipped weapons before each test, because they are statics and loading leaves them
// alone when nothing is saved.
class SavedValueRangeTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        GameManager::prim = GameManager::sec = GameManager::mel = 0;
    }
    // The launch chain to the menu, as the game starts.
    void Launch() {
        // Starts at scene 0 and allows five frames for the chain to arrive. The ASSERT leaves only
        // this helper, so a caller carries on with its own checks after a failure.
        world().LoadScene(0);
        RunFrames(5);
        ASSERT_EQ(world().activeScene().name, "Garages");
    }
};

// Each case plants one bad value in an otherwise sound save and launches the game on it. The bad
// values cover numbers out of range (car 17, fuel -3) and the wrong type (2.5 for a count, "full"
// for the fuel).
TEST_F(SavedValueRangeTest, StartUpAndTheMenuReadEveryValueWithinItsMeaning) {
    struct Case {
        const char* key;
        engine::PrefValue stored;
        // Called after the launch, so it sees the statics as start-up left them.
        std::function<bool()> readAsDefault;
    };
    const std::vector<Case> cases = {
        {"PLAYERCARSELECT", 2147483647, [] { return Config::car == 0; }},
        {"PLAYERCARSELECT", -1, [] { return Config::car == 0; }},
        {"PLAYERCARSELECT", 17, [] { return Config::car == 0; }},
        {"w1count", -5, [] { return Config::w1count == 1; }},
        {"w3count", 2.5f, [] { return Config::w3count == 1; }},
        {"stars", -1, [] { return Config::stars == 0; }},
        {"fuel", 1e30f, [] { return Config::fuelNow == 120; }},
        {"fuel", -3.0f, [] { return Config::fuelNow == 120; }},
        {"fuel", std::string("full"), [] { return Config::fuelNow == 120; }},
        {"w2", -3, [] { return GameManager::sec == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " +
                     std::visit(
                         [](const auto& v) {
                             if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                                 return v;
                             else
                                 return std::to_string(v);
                         },
                         c.stored));
        // The old world is destroyed before the next is built, so the two never exist side by
        // side.
        world_.reset();  // a new run
        world_ = std::make_unique<engine::World>();
        world_->setFixedFrameTime(kFrame);
        scenes::RegisterScenes(world());
        RunState::Reset();
        // The store is emptied before the seeds are written, so a bad value from the previous case
        // cannot add a log line to this one.
        store().DeleteAll();
        store().SetInt("update1", 1);  // a save of this version
        store().SetInt("coins", 900);
        store().SetInt("w1", 2);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The held type picks the setter, so 2.5 is stored as a float under a key that is
                // read as an int. Converting it here would hide the mismatch under test.
                if constexpr (std::is_same_v<T, int>) store().SetInt(c.key, v);
                if constexpr (std::is_same_v<T, float>) store().SetFloat(c.key, v);
                if constexpr (std::is_same_v<T, std::string>) store().SetString(c.key, v);
            },
            c.stored);
        PlayerPrefs::Use(&store());  // a new run: each key may be reported once again
        engine::LogCapture log;
        Launch();
        EXPECT_TRUE(c.readAsDefault());
        int said = 0;
        // Each match adds 1. The closing quote is part of the prefix, so a line about "w2count" is
        // not counted for "w2".
        for (const std::string& line : log.texts())
            said += line.starts_with(std::string("PlayerPrefs: the saved \"") + c.key + "\"");
        EXPECT_EQ(said, 1) << "logged once";
        // Variants are equal only if they hold the same type as well as the same value, so a
        // stored 2.5 turned into an int 2 would fail here.
        EXPECT_EQ(*store().Value(c.key), c.stored) << "the stored value was rewritten";
        EXPECT_EQ(store().GetInt("coins"), 900);
        EXPECT_EQ(store().GetInt("w1"), 2);
    }
}

class SavedPaintingTest : public DriveFixture {};

using testing_support::PngHeaderBase64;

// The claimed picture has 268,435,456 pixels, 256 times the 1,048,576 of a 1024 x 1024 canvas, so
// its size has to be judged before any decoding. The log shows the refusal, and the car's material
// shows what is used instead.
TEST_F(SavedPaintingTest, APaintingLargerThanTheCanvasIsNeverDecoded) {
    PlayerPrefs::SetString("car0", PngHeaderBase64(16384, 16384));
    // The key that Keys::carPaintSaved builds for car 0, set along with the picture before the
    // scene reads either.
    PlayerPrefs::SetInt("car0save", 1);
    engine::LogCapture log;
    Config::freeRide = true;
    BuildScene();
    EXPECT_TRUE(log.containsPart(
        "PlayerPrefs: the saved \"car0\" is a 16384 x 16384 picture, larger than 1024 x 1024"));
    EXPECT_FALSE(log.containsPart("Texture2D.LoadImage")) << "it was handed to the decoder";
    // Looks at the material on the spawned car itself, since a log line alone would not prove
    // which paint it wears.
    auto* body = spawner->firstCar->transform().Find("Chassis/body");
    auto texture =
        body->gameObject().GetComponent<engine::MeshRenderer>()->materials[0]->mainTexture();
    EXPECT_EQ(texture, engine::TextureResources::Load("scar0")) << "the factory paint";
}

}  // namespace
