// The consent flow, the click lock and the exit screen as the game wires them:
// the start scene's services and the menu scene, through their own builders.
#include <gtest/gtest.h>

#include <string>

#include "content/cars/CarResources.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdMob_Manager.h"
#include "game/consent/ClickLockManager.h"
#include "game/consent/PersonalisationManager.h"
#include "game/consent/PreCloseScreen.h"
#include "game/core/Config.h"
#include "game/core/GameSettings.h"
#include "game/menus/MainMenu.h"
#include "game/run/RunState.h"
#include "services/ads/BannerView.h"
#include "services/ads/MobileAds.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/game/consent/ConsentSdkTesting.h"
#include "tests/game/menus/MenuWorld.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
namespace ads = services::ads;

namespace {

// Launch follows the game's own order, start scene and then menu. The tests then act through the
// back key and button taps, and wait with RunUntil for answers that take several frames.
class ConsentMenuTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Needs the base SetUp first, since the advert services are reset onto this test's data
        // folder.
        ads_testing::ResetAdServices(dataDir().path());
        RunState::Reset();
        MenuWorld systems = AddMenuWorld(world());
        input = systems.input;
        ui = systems.ui;
        // An empty scene under this number, so that a load of it would have somewhere to go.
        world().RegisterScene(1, "Loading", [](engine::World&) {});
    }
    void TearDown() override {
        // The screen size is static and would otherwise carry over from the test that changes it.
        engine::Screen::setSize(1280, 720);
        // The world goes before the services, so its objects are torn down while the services are
        // still running.
        TestWorld::TearDown();
        ads_testing::StopAdServices();
    }
    // The run's start, then the menu's first visit.
    void Launch(const std::string& consentSettings) {
        // Written before the start scene is built, so the settings are in place when the consent
        // flow first runs.
        consent_testing::UseConsentSettings(dataDir().path(), consentSettings);
        {
            engine::BuildScope scope;
            // Built inside a scope that closes before the first frame runs.
            scenes::BuildStartScene(world());
        }
        RunFrames(2);
        // Scene 4 is the menu: the assertion below relies on this load to create MainMenu.
        world().LoadScene(4);
        RunFrames(3);
        ASSERT_NE(MainMenu::Instance.get(), nullptr);
    }
    // Returns false when the time runs out, so callers wrap it in an assertion.
    bool RunUntil(const std::function<bool()>& done, double seconds = 3) {
        return ads_testing::RunUntil(world(), done, seconds);
    }
    // Takes two frames, one with the key down and one with it up, so two calls in a row count as
    // two separate presses.
    void PressBack() {
        input->KeyDown(PreCloseScreen::kBackKey);
        Frame();
        input->KeyUp(PreCloseScreen::kBackKey);
        Frame();
    }
    // Gives false both for an object that can't be found and for one hidden by itself or a parent,
    // so a misspelt name would satisfy a negative check.
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    // Both accessors dereference the instance, so they may be used only after Launch.
    static ClickLockManager& Lock() { return *ClickLockManager::Instance; }
    static AdMob_Manager& Ads() { return *AdMob_Manager::instance; }
    // The menu ready, its adverts started and banner slot 0 on screen.
    void MenuWithBanner() {
        Launch("{}");
        // The menu may be ready before the adverts are, and the banner request below needs both.
        ASSERT_TRUE(RunUntil([] { return MainMenu::MenuOnce && Ads().isAdMobInitialized; }));
        Ads().LoadBannerAd(AdSize::Banner, AdPosition::Top, true, 0);
        ASSERT_TRUE(RunUntil([] { return Ads().bannerIsVisible[0]; }));
    }

    engine::InputSystem* input = nullptr;
    engine::ui::EventSystem* ui = nullptr;
};

}  // namespace

// A fresh data folder outside the regions that ask: straight to the menu, adverts started.
TEST_F(ConsentMenuTest, WithoutConsentSettingsTheMenuOpensAtOnce) {
    Launch("{}");
    ASSERT_TRUE(RunUntil([] { return MainMenu::MenuOnce; }, 1));
    EXPECT_EQ(consent_testing::ConsentForm(), nullptr);
    EXPECT_FALSE(Lock().isVisible);
    // Asks only that the start was requested; it may still be under way at this point.
    EXPECT_TRUE(Ads().hasAdMobInitializeBeenCalled);
    EXPECT_FALSE(Shown("ShowPrivacyOptionsForm"));
}

// First run where consent is required: the menu waits behind the click lock, the form asks,
// the answer ends the flow and starts the adverts, and the requests carry the answer.
TEST_F(ConsentMenuTest, TheFirstRunWaitsForTheAnswerThatTheAdvertsThenCarry) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "consent" : "do not consent");
        // A stored answer would keep the form from coming up again, so the second pass needs a
        // fresh world and data folder.
        TearDown();
        SetUp();
        Launch(R"({"geography": "eea"})");
        ASSERT_TRUE(RunUntil([] { return consent_testing::ConsentForm() != nullptr; }));
        EXPECT_TRUE(Lock().isVisible);
        EXPECT_TRUE(Shown("ClickLockBlocker")) << "the menu waits behind the click lock";
        EXPECT_FALSE(MainMenu::MenuOnce);
        // Nothing may be started while the question is open, or a request could go out without the
        // answer.
        EXPECT_FALSE(Ads().hasAdMobInitializeBeenCalled);

        ASSERT_TRUE(ui->TapByName(accept ? "ConsentAccept" : "ConsentReject"));
        ASSERT_TRUE(RunUntil([] { return MainMenu::MenuOnce; }, 1));
        EXPECT_FALSE(Shown("ClickLockBlocker"));
        // Waits until an interstitial has been requested. Without this the loop below could run
        // over an empty list and pass without checking anything.
        ASSERT_TRUE(RunUntil([] {
            for (const auto& r : ads::MobileAds::LoadRecords())
                if (r.format == "interstitial") return true;
            return false;
        }));
        for (const auto& r : ads::MobileAds::LoadRecords()) {
            SCOPED_TRACE(r.format);
            // The same answer has to reach each network's own flag in each request made so far,
            // whatever its format.
            EXPECT_EQ(r.consent.mintegralConsent, accept);
            EXPECT_EQ(r.consent.videoNetworkGdprConsent, accept);
            EXPECT_EQ(r.consent.chartboostGdpr, accept ? ads::ChartboostGdprConsent::Behavioral
                                                       : ads::ChartboostGdprConsent::NonBehavioral);
        }
        EXPECT_TRUE(Shown("ShowPrivacyOptionsForm")) << "the player may change the answer";
    }
}

TEST_F(ConsentMenuTest, TheBackKeyOpensTheExitScreenOnlyOnTheIdleMainScreen) {
    // The form is left open at first, to try the back key while the click lock is up.
    Launch(R"({"geography": "eea"})");
    ASSERT_TRUE(RunUntil([] { return consent_testing::ConsentForm() != nullptr; }));
    PressBack();
    EXPECT_FALSE(Shown("PreClose")) << "under the click lock";
    ASSERT_TRUE(ui->TapByName("ConsentAccept"));
    ASSERT_TRUE(RunUntil([] { return MainMenu::MenuOnce; }, 1));

    // Set by hand to stand for a pending load, and put back afterwards because it is static and
    // would block the later presses.
    MainMenu::goLoad = true;
    PressBack();
    EXPECT_FALSE(Shown("PreClose")) << "while a scene load is pending";
    MainMenu::goLoad = false;

    ASSERT_TRUE(ui->TapByName("Credits"));
    // One press does one thing: this one is used up by closing the credits, and it takes the next
    // to open the exit screen.
    PressBack();
    EXPECT_FALSE(Shown("PreClose")) << "the back key closed the credits";
    EXPECT_TRUE(Shown("MenuUI"));

    PressBack();
    EXPECT_TRUE(Shown("PreClose"));
    EXPECT_TRUE(PreCloseScreen::isPreclose);
    EXPECT_FALSE(Shown("MenuUI"));
    ASSERT_TRUE(ui->TapByName("rateClick"));
    EXPECT_EQ(engine::Application::lastOpenedUrl(), GameSettings::storePage);
    ASSERT_TRUE(ui->TapByName("Resume"));
    // Closing has to undo all three effects of opening: the screen, the static flag and the hidden
    // menu.
    EXPECT_FALSE(Shown("PreClose"));
    EXPECT_FALSE(PreCloseScreen::isPreclose);
    EXPECT_TRUE(Shown("MenuUI"));

    PressBack();
    ASSERT_TRUE(ui->TapByName("Quito"));
    Frame();
    EXPECT_TRUE(world().quitRequested());
}

// The exit screen takes the banner away while it is open and gives it back only if it was there
// when it opened.
TEST_F(ConsentMenuTest, TheExitScreenGivesBackTheBannerItHid) {
    MenuWithBanner();
    // The pass with the banner has to come first, because the second one hides it for good.
    for (bool bannerUp : {true, false}) {
        SCOPED_TRACE(bannerUp ? "banner up" : "no banner");
        // Hidden before the exit screen opens, so closing that screen must not bring it back.
        if (!bannerUp) Ads().HideBannerAd(false);
        RunFrames(2);
        PressBack();
        ASSERT_TRUE(Shown("PreClose"));
        RunFrames(2);
        EXPECT_FALSE(Ads().bannerIsVisible[0]);
        // With the exit screen open, the same key closes it.
        PressBack();
        ASSERT_FALSE(Shown("PreClose"));
        RunFrames(5);
        EXPECT_EQ(Ads().bannerIsVisible[0], bannerUp);
        // The wish is checked as well as the state, so a banner that is merely late in returning
        // is not mistaken for one that was never wanted.
        EXPECT_EQ(Ads().bannerWantedVisible[0], bannerUp);
    }
}

// Below 1.55 the screen counts as square and the buttons stack; once square, a later opening on
// a wide screen keeps them stacked.
TEST_F(ConsentMenuTest, TheExitButtonsStackOnANearlySquareScreen) {
    Launch("{}");
    ASSERT_TRUE(RunUntil([] { return MainMenu::MenuOnce; }, 1));
    struct Case {
        int width, height;
        // The order matters: 1920 by 1080 is 1.78 and 2400 by 1080 is 2.22, both wide, while 1024
        // by 768 is 1.33 and stacks. The first size then comes again and must stay stacked.
        bool stacked;
    } cases[] = {{1920, 1080, false}, {2400, 1080, false}, {1024, 768, true}, {1920, 1080, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Set while the exit screen is closed, because the layout is chosen as it opens.
        engine::Screen::setSize(c.width, c.height);
        PressBack();
        ASSERT_TRUE(Shown("PreClose"));
        EXPECT_EQ(Shown("ExitButtonsSquare"), c.stacked);
        EXPECT_EQ(Shown("ExitButtonsWide"), !c.stacked);
        // Closes the screen so that the next size gets an opening of its own.
        PressBack();
    }
}
