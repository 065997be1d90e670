#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void TearDown() override { PlayerPrefs::Use(nullptr); }
    testing_support::TempDir folder;
};

TEST_F(PlayerPrefsTest, ForwardsToTheStoreInUse) {
    SettingsStore store(folder.path());
    PlayerPrefs::Use(&store);
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "ann");
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "ann");
    EXPECT_EQ(PlayerPrefs::GetInt("name", 3), 3);
    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("name"));
}

TEST_F(PlayerPrefsTest, WithoutAStoreReadsDefaultsAndWarnsOnceAboutDroppedWrites) {
    PlayerPrefs::Use(nullptr);
    LogCapture log;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 6), 6);
    EXPECT_EQ(PlayerPrefs::GetString("b", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(log.count("PlayerPrefs: no settings store in use; changes are dropped"), 1);
}

TEST_F(PlayerPrefsTest, AStoreThatIsDestroyedIsNoLongerUsed) {
    {
        SettingsStore store(folder.path());
        PlayerPrefs::Use(&store);
    }
    EXPECT_EQ(PlayerPrefs::Current(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("x", 2), 2);
}

TEST_F(PlayerPrefsTest, CallsFromAnotherThreadAreRefused) {
    SettingsStore store(folder.path());
    PlayerPrefs::Use(&store);
    PlayerPrefs::SetInt("main", 1);
    LogCapture log;
    int seen = -1;
    std::thread([&] {
        PlayerPrefs::SetInt("worker", 1);
        seen = PlayerPrefs::GetInt("main", 9);
    }).join();
    EXPECT_EQ(seen, 9);
    EXPECT_FALSE(store.HasKey("worker"));
    EXPECT_EQ(log.count("PlayerPrefs: used off the main thread; the call is ignored"), 1);
}

}  // namespace
}  // namespace engine
