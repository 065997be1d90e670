// Saved values reach the disk as the game goes: within a second of a change,
// and at once when the app is paused, loses focus or quits.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsAutoSave.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class SettingsAutoSaveTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        keeper = GameObject::Create("SettingsAutoSave");
        keeper->AddComponent<SettingsAutoSave>(
            [this](SettingsAutoSave& s) { s.clock = [this] { return now; }; });
    }
    // What a new run would read from the file now.
    int OnDisk(const char* key) { return SettingsStore(dataDir().path()).GetInt(key, -1); }

    double now = 100;
    GameObject* keeper = nullptr;
};

TEST_F(SettingsAutoSaveTest, AChangeIsOnDiskAfterTheFrameItWasMadeIn) {
    PlayerPrefs::SetInt("coins", 150);
    EXPECT_EQ(OnDisk("coins"), -1);
    Frame();
    EXPECT_EQ(OnDisk("coins"), 150);
}

TEST_F(SettingsAutoSaveTest, ChangesWithinASecondOfASaveWaitForTheSecondToPass) {
    PlayerPrefs::SetInt("coins", 1);
    Frame();
    PlayerPrefs::SetInt("coins", 2);
    now += 0.5;
    Frame();
    EXPECT_EQ(OnDisk("coins"), 1);
    now += 0.49;
    Frame();
    EXPECT_EQ(OnDisk("coins"), 1);
    now += 0.01;
    Frame();
    EXPECT_EQ(OnDisk("coins"), 2);
}

TEST_F(SettingsAutoSaveTest, LeavingTheAppSavesAtOnceEvenWithinTheSecond) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject*)> leave;
    };
    const std::vector<Case> cases = {
        {"paused or minimised", [](World& w, GameObject*) { w.SendPause(true); }},
        {"focus lost", [](World& w, GameObject*) { w.SendFocus(false); }},
        {"quit", [](World& w, GameObject*) { w.SendQuit(); }},
        {"the saver goes away", [](World&, GameObject* keeper) { DestroyImmediate(keeper); }},
    };
    int value = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        now += SettingsStore::kSaveInterval;
        PlayerPrefs::SetInt("coins", ++value);
        Frame();  // a save now, so the next change is held back for a second
        PlayerPrefs::SetInt("coins", ++value);
        Frame();
        ASSERT_EQ(OnDisk("coins"), value - 1);
        c.leave(world(), keeper);
        EXPECT_EQ(OnDisk("coins"), value);
    }
}

}  // namespace
}  // namespace engine
