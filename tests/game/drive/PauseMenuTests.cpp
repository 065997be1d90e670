/*
 * Exercises the pause component from a running free ride: restarts, next level, escape, the exits
 * to the menu, the light pause, the refuel wait and the finish panel. The results are read back
 * from shared state, namely the Config volumes and mode, pauseMenu::isPause and the time scale,
 * and from which scene is active. A scene load is requested first and carried out in a later
 * Frame, so the scene index is checked after one. Play runs at a time scale of 1.25, so the waits
 * below are 1.25 times the seconds given to RunSeconds.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/vehicle/RCC_Settings.h"
#include "game/drive/PlayerOrbitCamera.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;

namespace {
class PauseMenuTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        StartFreeRide();
    }
    // Gives -1 when there is no manager, so a missing one cannot pass for zero requests.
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
    // Each restart draws four new opponents, then says whether it showed an advert.
    std::vector<std::string> lines;
    // rfind from position 0 matches at the start of the line alone. "AI 1 CAR " is nine
    // characters, so the cut drops what follows it and the comparison does not depend on which car
    // was drawn.
    for (auto& t : log.texts())
        if (t.rfind("AI ", 0) == 0)
            lines.push_back(t.substr(0, 9));
        else if (t.rfind("ADMOB RETRY", 0) == 0)
            lines.push_back(t);
    // Three restarts give 3 x (4 + 1) = 15 lines in this order; a retry line logged before its
    // opponents would fail. Two of the three retries show an advert, which the request count below
    // must match.
    std::vector<std::string> expected;
    for (const char* retry : {"ADMOB RETRY SHOW", "ADMOB RETRY NOT SHOW", "ADMOB RETRY SHOW"}) {
        for (const char* ai : {"AI 1 CAR ", "AI 2 CAR ", "AI 3 CAR ", "AI 4 CAR "})
            expected.push_back(ai);
        expected.push_back(retry);
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(interstitials(), 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.25f);
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(PauseMenuTest, NextLevelWalksTheMapsAndCyclesTheMode) {
    struct Case {
        int from, to;
    } cases[] = {{2, 3}, {3, 5}, {8, 2}};
    // The last case ends in scene 2, and the mode loop walks on from there through 3 and 5. Scene
    // 6 is registered empty so that the step after 5 has somewhere to go.
    world().RegisterScene(6, "Scene6", [](engine::World&) {});
    // Index 4 is the garage scene, which is why 3 leads to 5; 8 wraps round to 2.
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
        // Read before Frame, because nextLevel itself sets the mode and the handling; they do not
        // wait for the load.
        modes.push_back(Config::mapMode);
        handling.push_back(engine::RCC_Settings::Instance().behaviorType);
        Frame();
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0}));
    using B = engine::RCC_Settings::BehaviorType;
    EXPECT_EQ(handling, (std::vector<B>{B::Drift, B::Racing, B::Racing}));
    // Counts both loops: three cases and three mode steps. Unlike mapMode, mapNumber is not set
    // back between them.
    EXPECT_EQ(Config::mapNumber, 6) << "the level number rises by one with every next level";
}

TEST_F(PauseMenuTest, EscapePausesAndResumes) {
    // A value other than 0 or 1 shows that the resume brings back what was set and not a fixed
    // level.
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
        // Captures this rather than a pointer, so pause, refuel and drive are read when the case
        // runs, after BuildScene.
        std::function<void()> set;
    } cases[] = {
        {"refuel screen", [this] { refuel->SetActive(true); }},
        {"water respawn",
         [this] {
             pause->waterLoading = true;
             // Long enough that the wait cannot run out and clear the state before escape is
             // pressed; waitLoad below is set high for the same reason.
             pause->waterWait = 100;
         }},
        {"after the finish", [this] { pause->finishedRace = true; }},
        {"the intro has the screen", [this] { drive.driving.canvas->SetActive(false); }},
        {"load pending",
         [this] {
             pause->goLoad = true;
             pause->waitLoad = 100;
         }},
    };
    // The scene is loaded and built anew for each case, so that a state set by one, such as
    // finishedRace, does not block escape in the next.
    for (auto& c : cases) {
        world().LoadScene(2);
        Frame();
        BuildScene();
        c.set();
        PressKey("escape");
        EXPECT_FALSE(pauseMenu::isPause) << c.what;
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
    // Both exits lead to scene 4; this flag is what tells the garage from the menu.
    EXPECT_FALSE(Config::isGarage);
    EXPECT_FALSE(world().isLoadPending()) << "a carousel level asks on the next frame";
    Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 4);
}

TEST_F(PauseMenuTest, ReloadFromThePausePanelKeepsTheSavedVolumesAndTheSoundComesBack) {
    // The drive reloads into itself, as the open world does.
    world().RegisterScene(2, "OpenWorld", [this](engine::World&) { BuildScene(); });
    world().LoadScene(2);
    Frame();
    // Live and saved values are set as pairs, and the two pairs differ, so a mix-up of sound and
    // music would show.
    Config::volume = Config::saveVolume = 0.8f;
    Config::musicVolume = Config::saveMusic = 0.4f;
    ASSERT_TRUE(Tap("pause"));
    EXPECT_EQ(Config::volume, 0.0f) << "the pause mutes";
    ASSERT_TRUE(Tap("RestartLevel"));
    EXPECT_FLOAT_EQ(Config::volume, 0.8f) << "leaving the panel by reload restores the sound";
    EXPECT_FLOAT_EQ(Config::musicVolume, 0.4f);
    RunFrames(3);
    ASSERT_FALSE(pauseMenu::isPause);
    // A second pause and resume catches a mute that leaked into the saved values: had the reload
    // left the volume at 0, this pause would save 0 and the resume would restore it.
    PressKey("escape");
    PressKey("escape");
    EXPECT_FLOAT_EQ(Config::saveVolume, 0.8f);
    EXPECT_FLOAT_EQ(Config::saveMusic, 0.4f);
    EXPECT_FLOAT_EQ(Config::volume, 0.8f);
    EXPECT_FLOAT_EQ(Config::musicVolume, 0.4f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.25f);
}

TEST_F(PauseMenuTest, TheLightPauseHoldsUntilResumedAndLetsACarouselLevelRun) {
    struct Case {
        bool carousel;
        float heldScale;
    } cases[] = {{false, 0.0f}, {true, 1.25f}};
    for (const Case& c : cases) {
        world().LoadScene(2);
        Frame();
        Config::multiplayer = c.carousel;
        BuildScene();
        RunFrames(2);
        ASSERT_TRUE(Tap("pauseCar"));
        // Thirty frames instead of one, to show that the light pause does not release itself.
        RunFrames(30);
        EXPECT_TRUE(pause->pausoCar);
        EXPECT_TRUE(pauseMenu::isPause);
        EXPECT_TRUE(Shown("PauseUI"));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.heldScale) << "carousel " << c.carousel;
        ASSERT_TRUE(Tap("resume"));
        RunFrames(2);
        EXPECT_FALSE(pause->pausoCar);
        EXPECT_FALSE(pauseMenu::isPause);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.25f);
    }
}

TEST_F(PauseMenuTest, TheRefuelGoButtonHandsTheDriveBackAfterTheWait) {
    Config::volume = 0.6f;  // the refuel screen mutes the game and keeps this for the return
    int scene = engine::SceneManager::GetActiveScene().buildIndex;
    refuel->SetActive(true);
    RunSeconds(2.5f);  // 3 s of play: the go button shows when the refuel bar is full
    ASSERT_TRUE(Tap("GO"));
    EXPECT_FALSE(refuel->activeSelf());
    EXPECT_TRUE(Shown("LoadingScreen"));
    EXPECT_FALSE(Shown("Controls"));
    EXPECT_GE(interstitials(), 1);
    RunSeconds(1.0f);  // 1.25 s of play: the wait is 1.5 s
    EXPECT_TRUE(Shown("LoadingScreen"));
    // Now 1.4 s in total, which is 1.75 s of play and past the 1.5 s wait.
    RunSeconds(0.4f);
    EXPECT_FALSE(Shown("LoadingScreen"));
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_FALSE(pause->waitRefuel);
    EXPECT_FLOAT_EQ(Config::volume, 0.6f);
    // The countdown is back at its full length, ready for the next wait.
    EXPECT_FLOAT_EQ(pause->waitLoad, pause->maxWait);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, scene) << "no scene load";
}

TEST_F(PauseMenuTest, TheRaceCompletePanelComesAQuarterSecondAfterTheSecond) {
    pause->PlayerFinishedRace(nullptr);
    EXPECT_FALSE(Shown("Controls")) << "the controls go at once";
    RunSeconds(0.95f);  // 1.19 s of play
    EXPECT_FALSE(Shown("CompleteRaceUI"));
    // 1.05 s in total is 1.31 s of play, so the panel must come between 1.19 and 1.31 s.
    RunSeconds(0.1f);
    EXPECT_TRUE(Shown("CompleteRaceUI"));
    PressKey("escape");
    EXPECT_FALSE(pauseMenu::isPause) << "escape is ignored after the finish";
}
