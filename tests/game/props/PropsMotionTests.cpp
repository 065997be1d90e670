// The props that move colours, skies, figures and hints, in the real engine:
// colour moods on the grading's curves, a sky that turns with the view, a
// figure kept on its clip, a hint that plays while the game is paused, a
// button tinted while held and a waypoint tree renumbered.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/ui/Image.h"
#include "game/props/AnimaPlay.h"
#include "game/props/ColorAnimations.h"
#include "game/props/RealSky.h"
#include "game/props/ZombieAnimator.h"
#include "game/props/globalChangeName.h"
#include "game/props/press.h"
#include "game/racing/Waypoint.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class PropsMotionTest : public testing_support::TestWorld {
protected:
    // A clip that turns its object from 0 to 90 degrees about y over `length` seconds.
    static engine::AnimationClipPtr Turn(const char* name, float length, bool loop) {
        // Two keys are enough: halfway through, the object is expected at 45 degrees. The track's
        // empty path stands for the animated object itself, which is why Yaw can read the result
        // straight from it.
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = name;
        clip->length = length;
        clip->loop = loop;
        clip->tracks.push_back(
            {"",
             {{0, {}, engine::Quat::Euler(0, 0, 0)}, {length, {}, engine::Quat::Euler(0, 90, 0)}}});
        return clip;
    }
    static float Yaw(GameObject* go) { return go->transform().localEulerAngles().y; }
};

TEST_F(PropsMotionTest, ColourMoodsTakeTheNextPresetEveryTenSecondsWrapAndEaseTheCurves) {
    auto* grading = GameObject::Create("Grading")->AddComponent<engine::ColorGrading>();
    auto* moods =
        GameObject::Create("Moods")->AddComponent<ColorAnimations>([&](ColorAnimations& c) {
            c.colorCorrection = grading;
            c.redPresets = {1, 1.2f};
            c.greenPresets = {1, 0.8f};
            c.bluePresets = {1, 1.1f};
            c.presetCollect = {{0, 0, 0}, {1, 1, 1}, {0, 1, 0}};
            c.speedChange = 0.5f;
        });
    struct Step {
        float at;  // seconds since the start
        int number;
        float red, green, blue;  // the levels eased to by then
    };
    // Each check falls one second before the next change, which leaves the levels about nine
    // seconds to ease. Entry 2 is {0, 1, 0}, read as red, green and blue indices: red preset 0 is
    // 1, green preset 1 is 0.8 and blue preset 0 is 1.
    const Step steps[] = {{9, 0, 1, 1, 1},
                          {19, 1, 1.2f, 0.8f, 1.1f},
                          {29, 2, 1, 0.8f, 1},
                          {39, 0, 1, 1, 1}};  // after the last entry, the first again
    float now = 0;
    for (const Step& s : steps) {
        // The times in the table count from the start, so only the difference is run: 9 seconds
        // first, then 10 for each later step.
        RunSeconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(moods->number, s.number);
        EXPECT_NEAR(grading->redLevel, s.red, 0.01f);
        EXPECT_NEAR(grading->greenLevel, s.green, 0.01f);
        EXPECT_NEAR(grading->blueLevel, s.blue, 0.01f);
    }
}

TEST_F(PropsMotionTest, AColourMoodOutsideItsPresetTableKeepsTheLevelAndAStoppedOneStays) {
    auto* grading = GameObject::Create("Grading")->AddComponent<engine::ColorGrading>();
    auto* moods =
        GameObject::Create("Moods")->AddComponent<ColorAnimations>([&](ColorAnimations& c) {
            c.colorCorrection = grading;
            c.redPresets = {1.3f};
            // Red index 0 exists and eases to 1.3. Green index 4 is still taken over as greenN,
            // but with no such preset the green level stays at its starting 1.
            c.presetCollect = {{0, 4, 0}};  // no green preset 4
            c.changeRepiat = 0.1f;
        });
    RunSeconds(5);
    EXPECT_EQ(moods->greenN, 4);
    EXPECT_NEAR(grading->redLevel, 1.3f, 0.01f);
    EXPECT_FLOAT_EQ(grading->greenLevel, 1);
    moods->enableChanging = false;
    moods->presetCollect = {{0, 0, 0}};
    // A short wait again, so that a mood still changing would have taken the new {0, 0, 0} well
    // within the second run below and greenN would have dropped to 0.
    moods->changeRepiat = 0.1f;
    RunSeconds(1);
    EXPECT_EQ(moods->greenN, 4) << "a mood that is not changing keeps its presets";
}

TEST_F(PropsMotionTest, TheSkyCameraDrawsOnlyTheSkyFirstAndTurnsAndZoomsWithTheLastEnabledView) {
    auto* near = GameObject::Create("Near")->AddComponent<engine::Camera>();
    auto* far = GameObject::Create("Far")->AddComponent<engine::Camera>();
    GameObject* skyObject = GameObject::Create("Sky");
    skyObject->transform().setPosition({0, 50, 0});
    // The cameras are filled in while the component is being added. No frame runs before the
    // checks that follow, so the sky camera, the layer and the clear flags must all be set by the
    // time AddComponent returns.
    auto* sky = skyObject->AddComponent<RealSky>([&](RealSky& s) { s.cameras = {near, far}; });
    engine::Camera* skyCam = sky->skyCamera.get();
    ASSERT_NE(skyCam, nullptr);
    EXPECT_EQ(skyCam->gameObject().name(), "SkyboxCamera");
    EXPECT_EQ(skyObject->layer(), 8);
    // A mask of 1 << 8 is 256, layer 8 alone, the layer the sky object was moved to.
    EXPECT_EQ(skyCam->cullingMask, 1 << 8);
    EXPECT_EQ(skyCam->depth, -10);
    EXPECT_EQ(skyCam->clearFlags, engine::CameraClearFlags::SolidColor);
    // The views clear only depth. If they cleared colour as well, they would wipe out the sky that
    // was drawn before them.
    for (auto* cam : {near, far}) EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);

    near->transform().setRotation(engine::Quat::Euler(10, 20, 0));
    near->fieldOfView = 50;
    far->transform().setRotation(engine::Quat::Euler(0, 200, 0));
    far->fieldOfView = 70;
    // Moved far away so that following a view's position, and not just its rotation and zoom,
    // would carry the sky camera off its height of 50.
    far->transform().setPosition({300, 0, 300});
    Frame();
    EXPECT_NEAR(skyCam->transform().eulerAngles().y, 200, 0.1f) << "the last enabled view wins";
    EXPECT_EQ(skyCam->fieldOfView, 70);
    // With the later camera off, the earlier one is the last enabled in the list, so its yaw of
    // 20, pitch of 10 and field of view of 50 take over.
    far->setEnabled(false);
    Frame();
    EXPECT_NEAR(skyCam->transform().eulerAngles().y, 20, 0.1f);
    EXPECT_NEAR(skyCam->transform().eulerAngles().x, 10, 0.1f);
    EXPECT_EQ(skyCam->fieldOfView, 50);
    EXPECT_NEAR(skyCam->transform().position().y, 50, 1e-4f) << "the sky never comes nearer";
}

TEST_F(PropsMotionTest, ASkyWithoutCamerasSaysSoAndStillTakesItsLayer) {
    engine::LogCapture log;
    GameObject* skyObject = GameObject::Create("Sky");
    auto* sky = skyObject->AddComponent<RealSky>();
    Frame();
    EXPECT_TRUE(log.contains("No cameras are attached to RealSky! Disabling RealSky.."));
    // Whatever the message says, the component is expected to stay enabled.
    EXPECT_TRUE(sky->isActiveAndEnabled());
    EXPECT_EQ(skyObject->layer(), 8);
}

TEST_F(PropsMotionTest, AFigureIsKeptOnItsClipAndAnUnknownClipIsReportedOnce) {
    GameObject* figure = GameObject::Create("Figure");
    auto* anim = figure->AddComponent<engine::Animation>();
    // The walk clip does not loop and lasts one second, so after 1.5 seconds it can be playing
    // only if it was started again. The idle clip loops and would go on by itself if nothing
    // switched back.
    anim->AddClip(Turn("walk", 1, false));
    anim->AddClip(Turn("idle", 1, true));
    figure->AddComponent<ZombieAnimator>([&](ZombieAnimator& z) {
        z.anim = anim;
        z.nameAnim = "walk";
    });
    Frame();
    EXPECT_TRUE(anim->IsPlaying("walk"));
    anim->Play("idle");
    Frame();
    EXPECT_TRUE(anim->IsPlaying("walk")) << "taken back to its clip";
    RunSeconds(1.5f);
    EXPECT_TRUE(anim->IsPlaying("walk")) << "started again after the clip ended";

    // The capture starts here so that it covers only the second animator. That one sits on "Lost"
    // but drives Figure's Animation, which is why the message names Figure.
    engine::LogCapture log;
    GameObject::Create("Lost")->AddComponent<ZombieAnimator>([&](ZombieAnimator& z) {
        z.anim = anim;
        z.nameAnim = "dance";
    });
    RunFrames(5);
    // Five frames have run, so a count of 1 shows that the report is not repeated on each one.
    EXPECT_EQ(log.count("Animation: Figure has no clip named \"dance\""), 1);
}

TEST_F(PropsMotionTest, AHintPlaysOnRealTimeWhileTheGameIsPaused) {
    struct Case {
        bool loop;
        float seconds;  // real seconds played
        float yaw;      // where the clip has the object then
        bool stillPlaying;
    };
    // The clip turns 90 degrees in a second: 0.5 s gives 45, 1.5 s without looping stops at 90,
    // and 1.5 s with looping is half a second into the second round, 45 again.
    const Case cases[] = {{false, 0.5f, 45, true},
                          {false, 1.5f, 90, false},  // stops on its last pose
                          {true, 1.5f, 45, true}};   // round again from the start
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loop << " " << c.seconds);
        // At time scale 0 scaled time stands still, so a player that used it would leave the yaw
        // at 0.
        engine::Time::setTimeScale(0);
        GameObject* hint = GameObject::Create("Hint");
        auto* anim = hint->AddComponent<engine::Animation>();
        anim->AddClip(Turn("flip", 1, c.loop));
        auto* player = hint->AddComponent<AnimaPlay>([&](AnimaPlay& a) {
            a.animation = anim;
            a.anim = "flip";
        });
        RunSeconds(c.seconds);
        // At 90 degrees a second, 2.5 degrees allows for a frame or so of difference in timing.
        EXPECT_NEAR(Yaw(hint), c.yaw, 2.5f);
        EXPECT_EQ(player->isPlaying(), c.stillPlaying);
        // Shown again, it starts from the beginning.
        player->setEnabled(false);
        player->setEnabled(true);
        EXPECT_TRUE(player->isPlaying());
        // No frame has run since the player was enabled again, so it must pose the object at the
        // clip's start at once; otherwise the yaw would still be 45 or 90.
        EXPECT_NEAR(Yaw(hint), 0, 0.1f);
        engine::Destroy(hint);
        Frame();
    }
    // The scale is global, so it is put back for whatever runs next.
    engine::Time::setTimeScale(1);
}

TEST_F(PropsMotionTest, AHeldButtonIsTintedUntilReleasedAndShownUntinted) {
    GameObject* button = GameObject::Create("Gas");
    auto* image = button->AddComponent<engine::ui::Image>();
    auto* tint = button->AddComponent<press>([&](press& p) {
        p.im = image;
        p.pressColor = {1, 0.5f, 0, 1};
        p.unpressColor = {0.2f, 0.2f, 0.2f, 1};
    });
    // Checked with no frame in between: the released colour is applied as the component is added,
    // and later as the button is shown again.
    EXPECT_EQ(image->color, tint->unpressColor);
    tint->Down();
    EXPECT_EQ(image->color, tint->pressColor);
    tint->Up();
    EXPECT_EQ(image->color, tint->unpressColor);
    tint->Down();
    button->SetActive(false);  // hidden while held: the release never comes
    button->SetActive(true);
    EXPECT_EQ(image->color, tint->unpressColor);
}

TEST_F(PropsMotionTest, AWaypointTreeIsRenumberedChainByChain) {
    GameObject* root = GameObject::Create("Routes");
    auto* names = root->AddComponent<globalChangeName>();
    // The empty chain in the middle tests that a chain without points still uses up a number: the
    // third stays w3 and does not become w2.
    const int pointsPerChain[] = {3, 0, 2};
    std::vector<std::vector<Waypoint*>> chains;
    for (int n : pointsPerChain) {
        GameObject* chain = GameObject::Create("old chain", &root->transform());
        chains.emplace_back();
        for (int i = 0; i < n; ++i) {
            GameObject* point = GameObject::Create("copy of w", &chain->transform());
            chains.back().push_back(point->AddComponent<Waypoint>());
        }
    }
    GameObject::Create("marker", root->transform().children()[0]);  // a point without a Waypoint
    names->ChangeNames();
    // 3 points and the marker in the first chain, none in the second and 2 in the third make 6;
    // the chains themselves are not counted.
    EXPECT_EQ(names->countWaypoints, 6);
    const auto& kids = root->transform().children();
    EXPECT_EQ(kids[0]->gameObject().name(), "w1");
    EXPECT_EQ(kids[1]->gameObject().name(), "w2");
    EXPECT_EQ(kids[2]->gameObject().name(), "w3");
    EXPECT_EQ(kids[0]->children()[2]->gameObject().name(), "w1w3");
    // The marker is the first chain's fourth child, so it gets a name like any other point
    // although it has no Waypoint to carry the ids.
    EXPECT_EQ(kids[0]->children()[3]->gameObject().name(), "w1w4");
    EXPECT_EQ(kids[2]->children()[1]->gameObject().name(), "w3w2");
    // Both ids start at 1 and match the name: the second point of the third chain is w3w2, with
    // holderId 3 and id 2.
    EXPECT_EQ(chains[2][1]->holderId, 3);
    EXPECT_EQ(chains[2][1]->id, 2);
    EXPECT_EQ(chains[0][0]->holderId, 1);
    EXPECT_EQ(chains[0][0]->id, 1);
    names->ChangeNames();
    EXPECT_EQ(names->countWaypoints, 6) << "counted afresh, not added to";
}

}  // namespace
