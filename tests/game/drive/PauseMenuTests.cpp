#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/vehicle/RCC_Settings.h"
#include "tests/game/drive/DriveFixture.h"

namespace {
class PauseMenuTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        Config::freeRide = true;
        BuildScene();
        RunFrames(2);
    }
    int interstitials() {
        return AdMob_Manager::instance ? AdMob_Manager::instance->interstitialRequests : -1;
    }
};
}  // namespace

TEST_F(PauseMenuTest, EverySecondRestartShowsAnInterstitial) {
    engine::LogCapture log;
    pause->Restart();
    pause->Restart();
    pause->Restart();
    EXPECT_EQ(log.texts().size() >= 3, true);
    std::vector<std::string> retry;
    for (auto& t : log.texts())
        if (t.rfind("ADMOB RETRY", 0) == 0) retry.push_back(t);
    EXPECT_EQ(retry, (std::vector<std::string>{"ADMOB RETRY SHOW", "ADMOB RETRY NOT SHOW",
                                               "ADMOB RETRY SHOW"}));
    EXPECT_EQ(interstitials(), 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.25f);
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(PauseMenuTest, NextLevelWalksTheMapsAndCyclesTheMode) {
    struct Case {
        int from, to;
    } cases[] = {{2, 3}, {3, 5}, {8, 2}};
    world().RegisterScene(6, "Scene6", [](engine::World&) {});
    for (const Case& c : cases) {
        world().LoadScene(c.from);
        Frame();
        BuildScene();
        pause->nextLevel();
        Frame();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, c.to) << "from " << c.from;
    }
    Config::mapMode = 0;
    std::vector<int> modes;
    std::vector<engine::RCC_Settings::BehaviorType> handling;
    for (int i = 0; i < 3; ++i) {
        BuildScene();
        pause->nextLevel();
        modes.push_back(Config::mapMode);
        handling.push_back(engine::RCC_Settings::Instance().behaviorType);
        Frame();
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0}));
    using B = engine::RCC_Settings::BehaviorType;
    EXPECT_EQ(handling, (std::vector<B>{B::Drift, B::Racing, B::Racing}));
    EXPECT_GE(Config::mapNumber, 6) << "the level number rises with every next level";
}

TEST_F(PauseMenuTest, EscapePausesAndResumes) {
    Config::volume = 0.8f;
    PressKey("escape");
    EXPECT_TRUE(pauseMenu::isPause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Config::volume, 0.0f);
    EXPECT_FALSE(stoptime::globalWork);
    PressKey("escape");
    EXPECT_FALSE(pauseMenu::isPause);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.25f);
    EXPECT_FLOAT_EQ(Config::volume, 0.8f);
}

TEST_F(PauseMenuTest, EscapeIsIgnoredWhileSomethingElseHasTheScreen) {
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"refuel screen", [this] { refuel->SetActive(true); }},
        {"water respawn",
         [this] {
             pause->waterLoading = true;
             pause->waterWait = 100;
         }},
        {"after the finish", [this] { pause->finishedRace = true; }},
        {"load pending",
         [this] {
             pause->goLoad = true;
             pause->waitLoad = 100;
         }},
    };
    for (auto& c : cases) {
        world().LoadScene(2);
        Frame();
        BuildScene();
        c.set();
        PressKey("escape");
        EXPECT_FALSE(pauseMenu::isPause) << c.what;
        refuel->SetActive(false);
    }
}

TEST_F(PauseMenuTest, GarageReturnsToTheMenuAtOnceOrAFrameLaterInACarouselLevel) {
    world().RegisterScene(4, "Garages", [](engine::World&) {});
    pause->Garage();
    EXPECT_TRUE(world().isLoadPending()) << "free ride asks for the menu at once";
    EXPECT_TRUE(Config::isGarage);
    EXPECT_EQ(interstitials(), 0) << "free ride never shows one on the way out";
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 4);

    world().LoadScene(2);
    Frame();
    Config::multiplayer = true;
    BuildScene();
    pause->Menu();
    EXPECT_FALSE(Config::isGarage);
    EXPECT_FALSE(world().isLoadPending()) << "a carousel level asks on the next frame";
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 4);
}
