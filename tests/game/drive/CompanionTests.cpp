/*
 * Drives the intro that comes before a drive, and the in-car buttons of the pause panel. A test
 * sets the run flags first and then builds the scene, since the flags decide whether the intro
 * plays. From there it runs frames or taps buttons and looks at which screens are shown, which
 * camera is enabled and who the driver is. Choices made in the intro are kept in the run's Config
 * and in PlayerPrefs, and both are checked.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "game/drive/PreviewGame.h"
#include "game/drive/PreviewManager.h"
#include "game/run/RunState.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vec3;

namespace {
class CompanionTest : public DriveFixture {};
}  // namespace

TEST_F(CompanionTest, TheIntroFliesItsThreeClipsOverTheDistrictThenShowsTheGame) {
    Config::freeRide = true;
    Config::wasPreview = false;
    BuildScene();
    Frame();
    GameObject* camera = drive.intro.camera.get();
    auto* anim = camera->GetComponent<engine::Animation>();
    EXPECT_FALSE(Shown("GameplayCanvas")) << "the game screen waits for the intro";
    EXPECT_TRUE(Shown("PreviewUI"));
    // The district's start is the spawn point at (0, 0.6, 0) facing +z.
    struct Stage {
        // The times add up from stage to stage: the looks are taken about 0, 1.5, 3.02 and 5.52 s
        // into the flight. Inserting a stage therefore moves all those after it.
        float seconds;  // since the last stage
        const char* clip;
        Vec3 near;  // where the camera is
    } stages[] = {
        {0, "Preview 1", {-70, 60.6f, -70}},
        {1.5f, "Preview 1", {0, 60.6f, -70}},
        {1.52f, "Preview 2", {0, 8.6f, 120}},
        {2.5f, "Preview 3", {0, 14.6f, -30}},
    };
    for (const Stage& s : stages) {
        RunSeconds(s.seconds);
        EXPECT_TRUE(anim->IsPlaying(s.clip)) << s.clip;
        // The camera is moving, so its place is matched only to within 1.5 units.
        EXPECT_LT(engine::Distance(camera->transform().position(), s.near), 1.5f) << s.clip;
        // Compares the view direction with the direction to the start point. A dot product above
        // 0.95 means the two are less than about 18 degrees apart.
        EXPECT_GT(engine::Dot(camera->transform().forward(),
                              (Vec3{0, 0.6f, 0} - camera->transform().position()).normalized()),
                  0.95f)
            << s.clip << ": the camera looks at the start";
    }
    // This brings the total to about 7.6 s, by when the third clip must be over and the game
    // screen shown.
    RunSeconds(2.1f);
    EXPECT_TRUE(Shown("GameplayCanvas"));
    EXPECT_FALSE(Shown("Preview"));
}

TEST_F(CompanionTest, TheIntroChoiceGoesIntoTheGameOrIntoTheTutorialOnce) {
    struct Case {
        const char* button;
        bool tutorialFinished;
        // Skip chooses nobody, and the table expects the girl to drive then, the same as after
        // selectGirl.
        bool man;  // the driver afterwards
    } cases[] = {{"selectMan", true, true},
                 {"selectGirl", false, false},
                 {"selectMan", false, true},
                 {"Skip", false, false}};
    for (const Case& c : cases) {
        // Each case gets a newly loaded scene. The frame gives the load time to happen before the
        // state is reset and the drive is built into it.
        world().LoadScene(2);
        Frame();
        RunState::Reset();
        Config::freeRide = true;
        // Clears the "skip" and "Tutorial" keys a former case has left. Without this the HasKey
        // checks below could pass on old data, and a finished tutorial would carry over.
        PlayerPrefs::DeleteAll();
        if (c.tutorialFinished) PlayerPrefs::SetInt("Tutorial", 1);
        BuildScene();
        RunFrames(2);
        // These are kept as Ref handles and not as raw pointers, because the test asks after the
        // tap whether the objects still exist; a Ref turns false once its object is destroyed.
        engine::Ref<GameObject> camera = drive.intro.camera;
        engine::Ref<PreviewGame> intro = drive.intro.preview->GetComponent<PreviewGame>();
        ASSERT_TRUE(Tap(c.button)) << c.button;
        std::string what = std::string(c.button) + (c.tutorialFinished ? ", tutorial done" : "");
        EXPECT_EQ(Config::isMan, c.man) << what;
        EXPECT_TRUE(Config::wasPreview) << what;
        EXPECT_TRUE(PlayerPrefs::HasKey("skip")) << what;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << what;
        Frame();
        EXPECT_FALSE(camera) << what << ": the preview camera is gone";
        EXPECT_FALSE(intro) << what << ": the intro script removes itself";
        EXPECT_FALSE(Shown("Preview")) << what;
        EXPECT_EQ(spawner->playerSingle.get(), c.man ? man : girl) << what;
        EXPECT_EQ(check->transform().parent(), &spawner->playerSingle->transform())
            << what << ": the door goes with the chosen driver";
        // Exactly one of the two screens may be up: the game if the tutorial was done before, the
        // tutorial if not.
        EXPECT_EQ(Shown("GameplayCanvas"), c.tutorialFinished) << what;
        EXPECT_EQ(Shown("Tutorial"), !c.tutorialFinished) << what;
        if (c.tutorialFinished) continue;
        // Finishing the tutorial has to store its key, which is what keeps it from coming up on a
        // later drive, and then hand over to the game screen.
        ASSERT_TRUE(Tap("TutorialDone"));
        Frame();
        EXPECT_TRUE(PlayerPrefs::HasKey("Tutorial")) << what;
        EXPECT_TRUE(Shown("GameplayCanvas")) << what;
        EXPECT_FALSE(Shown("Tutorial")) << what;
    }
}

TEST_F(CompanionTest, ALaterDriveOfTheRunLeavesThePreviewAtOnce) {
    Config::freeRide = true;
    Config::wasPreview = true;
    BuildScene();
    Frame();
    EXPECT_FALSE(Shown("Preview"));
    // The preview camera must be off as well as the car camera on; checking just one would miss a
    // scene in which both draw.
    EXPECT_FALSE(drive.intro.camera->GetComponent<engine::Camera>()->enabled());
    EXPECT_TRUE(drive.cameras.carCamera->GetComponent<engine::Camera>()->enabled());
    EXPECT_TRUE(Shown("GameplayCanvas"));
}

TEST_F(CompanionTest, InCarButtonsOfThePausePanelFollowTheDriver) {
    Config::freeRide = true;
    BuildScene();
    GameObject* panel = drive.pausePanel.panel.get();
    engine::Transform* stuntMode = panel->transform().Find("StuntMode");
    ASSERT_NE(stuntMode, nullptr);
    panel->SetActive(true);
    EXPECT_TRUE(stuntMode->gameObject().activeSelf());
    panel->SetActive(false);
    // The driver gets out while the panel is closed, so the buttons have to be brought up to date
    // when it opens again and not only when the scene is built.
    spawner->ExitCar();
    panel->SetActive(true);
    EXPECT_FALSE(stuntMode->gameObject().activeSelf());
}
