/*
 * Tests how start-up turns saved preferences into the static values of Config and GameManager,
 * along with the building of preference keys and the filter on opened addresses. Most tests write
 * keys first, then add the component that reads them and check the statics. Those statics outlive
 * a single test, so a test sets the ones it depends on before it acts.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/core/OpenBrowser.h"
#include "game/run/RunState.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;

namespace {
// Resets the run state on top of the test world, so values left in statics by an earlier test do
// not decide the next one.
class TestConfig : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
    }
    // The settings go in through the configure callback rather than on the returned pointer,
    // because the component reads them as it starts.
    Config* StartConfig(bool deletePrefs = false, int quality = 2) {
        return engine::GameObject::Create("GameConfig")->AddComponent<Config>([&](Config& c) {
            c.deletePrefs = deletePrefs;
            c.quality = quality;
        });
    }
};
}  // namespace

TEST_F(TestConfig, StartUpCreatesCoinsAndFillsTheTankWithoutAFuelKey) {
    // A leftover 7 shows that start-up overwrites the selected car; with 0 here the check below
    // would pass even if nothing were written.
    Config::car = 7;
    StartConfig(false, 3);
    EXPECT_EQ(Config::car, 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
    EXPECT_EQ(Config::fuelMax, 120);
    EXPECT_EQ(Config::fuelNow, 120) << "no game code writes \"fuel\": every launch starts full";
    EXPECT_EQ(Config::Quality, 3);
    EXPECT_EQ(engine::Application::sleepTimeout(), -1);
    EXPECT_EQ(Config::w1count, 1);
}

// Start-up must fill in only what is missing: the 950 coins are not set back to 0, and the saved
// 33.5 of fuel is kept instead of a full tank of 120.
TEST_F(TestConfig, SavedValuesAreReadBack) {
    PlayerPrefs::SetInt("coins", 950);
    PlayerPrefs::SetFloat("fuel", 33.5f);
    PlayerPrefs::SetInt("stars", 12);
    PlayerPrefs::SetInt("w2count", 4);
    StartConfig();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 950);
    EXPECT_FLOAT_EQ(Config::fuelNow, 33.5f);
    EXPECT_EQ(Config::stars, 12);
    EXPECT_EQ(Config::w2count, 4);
}

// The order inside start-up shows in the results. The item counts 5 and 2 survive in memory
// because they were read before the clear, while the 9 saved stars never reach Config::stars.
TEST_F(TestConfig, DeletePrefsClearsAfterTheItemCountsWereRead) {
    PlayerPrefs::SetInt("w1count", 5);
    PlayerPrefs::SetInt("w3count", 2);
    PlayerPrefs::SetInt("stars", 9);
    PlayerPrefs::SetInt("unlockcar3", 1);
    StartConfig(true);
    EXPECT_EQ(Config::w1count, 5);
    EXPECT_EQ(Config::w3count, 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << "coins was written, then cleared again";
    EXPECT_FALSE(PlayerPrefs::HasKey("unlockcar3"));
    EXPECT_EQ(Config::stars, 0);
}

TEST_F(TestConfig, StarsSaveAndLoad) {
    Config::stars = 41;
    Config::saveStars();
    // Zeroed so that the 41 below can only have come from the saved key.
    Config::stars = 0;
    Config::loadStars();
    EXPECT_EQ(Config::stars, 41);
    PlayerPrefs::DeleteKey("stars");
    Config::stars = 3;
    Config::loadStars();
    EXPECT_EQ(Config::stars, 3) << "a missing key leaves stars as it was";
}

// The key "w1" decides for the whole set: a saved "w2" of 4 is ignored without it. After
// saveWeapons has written the set, all three slots and the random flag come back.
TEST_F(TestConfig, WeaponsLoadOnlyWhenTheFirstSlotWasSaved) {
    GameManager::prim = GameManager::sec = GameManager::mel = 0;
    GameManager::randomEquip = false;
    PlayerPrefs::SetInt("w2", 4);
    engine::GameObject::Create("gm")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::sec, 0) << "nothing loads while \"w1\" is missing";
    GameManager::prim = 2;
    GameManager::sec = 5;
    GameManager::mel = 1;
    GameManager::randomEquip = true;
    GameManager::saveWeapons();
    // Everything saved is wiped from memory first, so the values checked below must come from the
    // preferences.
    GameManager::prim = GameManager::sec = GameManager::mel = 0;
    GameManager::randomEquip = false;
    GameManager::loadWeapons();
    EXPECT_EQ(GameManager::prim, 2);
    EXPECT_EQ(GameManager::sec, 5);
    EXPECT_EQ(GameManager::mel, 1);
    EXPECT_TRUE(GameManager::randomEquip);
    PlayerPrefs::SetInt("randomEquip", 2);
    GameManager::loadWeapons();
    EXPECT_FALSE(GameManager::randomEquip) << "only 1 means random";
}

TEST_F(TestConfig, OpenHtmlOpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // The opener is replaced by a recorder, so nothing is launched and each address that passes
    // the filter can be compared exactly.
    engine::Application::setUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    auto* b = engine::GameObject::Create("b")->AddComponent<OpenBrowser>();
    engine::LogCapture log;
    b->OpenHTML("https://example.com/a?b=c d");
    b->OpenHTML("file:///etc/passwd");
    b->OpenHTML("javascript:alert(1)");
    // An http prefix alone is not enough: the line break gets this one refused, while the space in
    // the first address is let through unchanged.
    b->OpenHTML("http://x\n--evil");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/a?b=c d"});
    EXPECT_TRUE(log.containsPart("refused an address that is not http or https"));
}

// Needs no test world, since the keys are plain text built from numbers. With two numbers the
// order matters: wBuy(2, 7) is "w2buy7", not "w7buy2".
TEST(KeysTest, NumberedKeysFollowTheCatalogue) {
    EXPECT_EQ(Keys::unlockcar(12), "unlockcar12");
    EXPECT_EQ(Keys::discColorR(0), "discColor0r");
    EXPECT_EQ(Keys::carPaintSaved(3), "car3save");
    EXPECT_EQ(Keys::wBuy(2, 7), "w2buy7");
    EXPECT_EQ(Keys::levelN(0), "levelN0");
}
