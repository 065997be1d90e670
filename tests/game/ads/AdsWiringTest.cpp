// The adverts as the game wires them: the start scene's ad manager (its ids
// and wait screen), started by the consent flow's end, and the drive's pause
// panel whose restart shows an interstitial every second time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/consent/PersonalisationManager.h"
#include "services/ads/TestAdPage.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/game/consent/ConsentSdkTesting.h"
#include "tests/game/drive/DriveFixture.h"

namespace {

using ads_testing::RunUntil;
using ads_testing::TestAdPage;

class AdsWiringTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        ads_testing::ResetAdServices(dataDir().path());
        world().RegisterScene(1, "Loading", [](engine::World&) {});
        // A development build that was switched to test mode: the manager logs in detail.
        engine::PlayerPrefs::SetInt(AdMob_Manager::kTestModeKey, 1);
        {
            engine::BuildScope scope;
            scenes::BuildStartScene(world());
        }
        RunFrames(2);  // the start scene hands over to the loading scene; its services stay
        Config::freeRide = true;
        BuildScene();
        RunFrames(2);
        ads = AdMob_Manager::instance.get();
        ASSERT_NE(ads, nullptr);
        // The menu's first visit runs the consent flow, whose end starts the adverts. Test mode
        // places the device in the EEA: the player answers the consent form first.
        PersonalisationManager::instance->DoAuthFlow(nullptr, false, "Loading");
        ASSERT_TRUE(RunUntil(
            world(), [] { return consent_testing::ConsentForm() != nullptr; }, 3));
        EXPECT_FALSE(ads->hasAdMobInitializeBeenCalled) << "the adverts wait for the answer";
        ASSERT_TRUE(consent_testing::Tap("ConsentAccept"));
        ASSERT_TRUE(RunUntil(
            world(), [this] { return ads->intIsReady[0]; }, 3));
    }
    void TearDown() override {
        DriveFixture::TearDown();
        ads_testing::StopAdServices();
    }
    // Pauses and taps the pause panel's restart button.
    void Restart() {
        pause->pause();
        engine::Transform* button = drive.pausePanel.panel->transform().Find("Restart");
        ASSERT_NE(button, nullptr);
        button->gameObject().GetComponent<engine::ui::Button>()->onClick.Invoke();
    }
    AdMob_Manager* ads = nullptr;
};

TEST_F(AdsWiringTest, TheFirstRestartShowsTheTestInterstitialAndTheSecondDoesNot) {
    engine::LogCapture log;
    Restart();
    EXPECT_TRUE(log.contains("ADMOB RETRY SHOW"));
    EXPECT_TRUE(log.contains("AdMob Debug - ShowInterstitialAd(True)"));
    Frame();
    EXPECT_TRUE(ads->interstitialWaitScreen->activeInHierarchy()) << "the wait screen first";
    ASSERT_TRUE(RunUntil(
        world(), [] { return TestAdPage() != nullptr; }, 2));
    const std::string& floor0 =
        ads->platformAdData.AndroidAdData.interstitialFloorData[0].floorId[0];
    auto* unit = TestAdPage()->transform().Find("TestAdUnitId");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->gameObject().GetComponent<engine::ui::Text>()->text, floor0);
    ASSERT_TRUE(ads_testing::CloseTestAd());
    ASSERT_TRUE(RunUntil(world(), [this] { return !ads->isIntLoadingScreenActive; }));
    EXPECT_TRUE(log.contains("AdMob Debug - Interstitial ad closed"));

    // The restart loaded the drive again.
    BuildScene();
    RunFrames(2);
    log.clear();
    Restart();
    EXPECT_TRUE(log.contains("ADMOB RETRY NOT SHOW"));
    ads_testing::RunRealSeconds(world(), 3);
    EXPECT_EQ(TestAdPage(), nullptr);
    EXPECT_EQ(ads->interstitialShown, 1);

    std::vector<std::string> times;
    for (auto& e : ads_testing::Events(dataDir().path(), "admob_ttl"))
        times.push_back(e.parameters.substr(2, e.parameters.find('"', 2) - 2));
    for (const char* expected : {"init_partial", "init_full", "first_int_load"})
        EXPECT_NE(std::find(times.begin(), times.end(), expected), times.end()) << expected;

    auto state = nlohmann::json::parse(StateDumpJson(CaptureStateInputs(world(), &store())));
    EXPECT_EQ(state["ads"], nlohmann::json::parse(R"({"interstitialShown": 1, "rewardedShown": 0,
        "rewardedInterstitialShown": 0, "bannerVisible": false})"));
}

}  // namespace
