// Discovery pickups through the drive's own builders: what takes one, the show
// that hides and holds the car, giving it back, the car it unlocks, skip and re-arm.
#include <gtest/gtest.h>

#include "content/scenes/DiscoveryPickups.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/drive/InfoPickup.h"
#include "game/drive/PickUpManager.h"
#include "game/drive/SkipCutscene.h"
#include "game/drive/flytoPlayer.h"
#include "tests/game/drive/DriveFixture.h"
#include "tests/support/TestWorld.h"

using engine::Vec3;

namespace {

// Starts with the driver seated in the own car and offers helpers that place a pickup and roll the
// car into it. The tests run a frame after placing the pickup and before using it.
class PickupTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        StartFreeRide();
        // A fatal failure in SetUp keeps the test body from running, so the helpers may use
        // spawner->car without a check.
        ASSERT_TRUE(spawner->car);
    }
    // A pickup 20 m ahead of the spawn point; its show camera up in the air.
    InfoPickup& Pickup(int unlocksCar = -1, const char* name = "Discovery0") {
        engine::BuildScope scope;
        // The show's camera and text objects are found by names that begin with the pickup's name,
        // so a second pickup in the same test needs a name of its own.
        return scenes::BuildDiscoveryPickup(drive, {.name = name,
                                                    .title = "THE SPIRE",
                                                    .position = {0, 0, 20},
                                                    .cameraAt = {30, 30, 0},
                                                    .lookAt = {0, 0, 20},
                                                    .unlocksCar = unlocksCar});
    }
    // Puts the car just short of the pickup, rolling into it.
    void DriveInto(InfoPickup& p) {
        Vec3 at = p.transform().position();
        spawner->car->transform().setPosition({at.x, 0.6f, at.z - 6});
        // returned is true while no show runs, so the loop stops in the frame the show starts. If
        // none starts it gives up silently after 40 frames; callers must check returned
        // themselves.
        for (int i = 0; i < 40 && p.returned; ++i) {
            // Set again each frame, so that friction or a bump cannot stop the car short of the
            // trigger.
            spawner->car->setVelocity({0, 0, 8});
            Frame();
        }
    }
    Vec3 carAt() const { return spawner->car->transform().position(); }
};

TEST_F(PickupTest, ACarUnlockingPickupSavesTheCarAndShowsItForFourSeconds) {
    InfoPickup& p = Pickup(16);
    RunFrames(1);
    DriveInto(p);
    ASSERT_FALSE(p.returned) << "the show did not start";
    // The unlock is already stored when the show starts, not when it ends.
    EXPECT_EQ(store().GetInt("unlockcar16"), 1);
    Vec3 saved = p.savepos;
    // savepos is the place the car goes back to. During the show the car waits kHideDepth below
    // it, kinematic so that it does not fall further.
    EXPECT_NEAR(carAt().y, saved.y - InfoPickup::kHideDepth, 0.5f);
    EXPECT_TRUE(spawner->car->isKinematic);
    EXPECT_FALSE(Shown("Controls"));
    EXPECT_TRUE(Shown("Discovery0Camera"));
    EXPECT_TRUE(Shown("SkipCutscene"));
    // The show names the car it gives.
    engine::GameObject* line = engine::GameObject::Find("Discovery0Line");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetComponent<engine::ui::Text>()->text, "THE MONSTER IS YOURS");
    EXPECT_FALSE(drive.cameras.carCamera->activeSelf());
    RunSeconds(3.0f);  // 3.75 s of play
    EXPECT_FALSE(p.returned);
    EXPECT_NEAR(carAt().y, saved.y - InfoPickup::kHideDepth, 0.5f) << "not respawned meanwhile";
    // 3.3 s in total is 4.125 s of play.
    RunSeconds(0.3f);  // past 4 s of play
    EXPECT_TRUE(p.returned);
    // The tolerance leaves room for the car to settle, since its body is dynamic again.
    EXPECT_LT((carAt() - saved).length(), 0.3f);
    EXPECT_FALSE(spawner->car->isKinematic);
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_FALSE(Shown("Discovery0Camera"));
    EXPECT_TRUE(drive.cameras.carCamera->activeSelf());

    // The next drive finds the car unlocked: its pickup is gone.
    InfoPickup& again = Pickup(16, "Discovery1");
    // unlockcar16 is already 1 in the store, and one frame is enough for the new pickup to switch
    // itself off.
    RunFrames(1);
    EXPECT_FALSE(again.gameObject().activeSelf());
}

TEST_F(PickupTest, ASecondContactDuringTheShowLeavesTheCarsPlaceAlone) {
    InfoPickup& p = Pickup();
    RunFrames(1);
    DriveInto(p);
    ASSERT_FALSE(p.returned);
    Vec3 saved = p.savepos;
    // The car's other collider, or the hidden car passing the trigger again.
    p.OnTriggerEnter(*spawner->car->GetComponent<engine::Collider>());
    // The car is under the map at this moment. Had the second contact written savepos again, it
    // would have stored that depth, and the skip below would leave the car there.
    EXPECT_EQ(p.savepos, saved);
    ASSERT_TRUE(Tap("SkipCutscene"));
    EXPECT_LT((carAt() - saved).length(), 0.3f) << "back on the road, not under the map";
}

TEST_F(PickupTest, OnFootNothingHappens) {
    InfoPickup& p = Pickup(5);
    RunFrames(1);
    PressKey("e");
    ASSERT_FALSE(spawner->inCar);
    // No show starts, so this runs through its 40 frames with the car pushed at the trigger
    // throughout.
    DriveInto(p);  // the empty car rolls in
    // Both figures are moved, because Config::isMan decides which of them is the walker.
    man->transform().setPosition(p.transform().position());
    girl->transform().setPosition(p.transform().position());
    RunFrames(5);
    EXPECT_TRUE(p.returned);
    EXPECT_FALSE(store().HasKey("unlockcar5"));
    EXPECT_FALSE(Shown("Discovery0Camera"));
}

TEST_F(PickupTest, SkipPutsTheCarBackAtOnceAndThePickupReturnsFiveSecondsLater) {
    InfoPickup& p = Pickup();
    RunFrames(1);
    DriveInto(p);
    ASSERT_FALSE(p.returned);
    Vec3 saved = p.savepos;
    ASSERT_TRUE(Tap("SkipCutscene"));
    EXPECT_TRUE(p.returned);
    EXPECT_LT((carAt() - saved).length(), 0.3f);
    EXPECT_TRUE(Shown("Controls"));
    // The pickup can be neither touched nor seen until it re-arms, five seconds of play after the
    // skip.
    EXPECT_FALSE(p.col->enabled());
    EXPECT_FALSE(p.rend->enabled());
    RunSeconds(3.8f);  // 4.75 s of play
    EXPECT_FALSE(p.activated);
    // 4.2 s in total is 5.25 s of play, just past the five.
    RunSeconds(0.4f);
    EXPECT_TRUE(p.activated);
    EXPECT_TRUE(p.col->enabled());
    EXPECT_TRUE(p.rend->enabled());
}

TEST_F(PickupTest, TheShowCameraGlidesDownAndStartsFromTheTopAtEveryShow) {
    InfoPickup& p = Pickup();
    RunFrames(1);
    engine::Transform& cam = p.infoCam->transform();
    // The second show catches a camera that carries on from where the first one left it.
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(testing::Message() << "show " << show + 1);
        DriveInto(p);
        ASSERT_FALSE(p.returned);
        // DriveInto returns as soon as the show starts, so the camera has hardly moved from its
        // height of 30.
        EXPECT_NEAR(cam.position().y, 30, 1) << "not from the top";
        RunSeconds(2);
        EXPECT_LT(cam.position().y, 28) << "the camera stands still";
        // The pickup is at height 0 and the camera starts at 30, so a fifth of the way down is 30
        // - 6 = 24. After 2.5 s of play it must be between that and 28.
        EXPECT_GT(cam.position().y, 24) << "below a fifth of its height over the pickup";
        EXPECT_TRUE(Shown("Discovery0Camera")) << "the shot ended before the show";
        ASSERT_TRUE(Tap("SkipCutscene"));
        // 5.6 s of play, past the five-second wait; without it the next DriveInto would meet a
        // disabled trigger.
        RunSeconds(4.5f);  // the pickup re-arms
        ASSERT_TRUE(p.activated);
    }
}

TEST_F(PickupTest, ABribePickupPutsTheCarAtItsPlaceAndStaysActive) {
    InfoPickup& p = Pickup();
    engine::GameObject* place = engine::GameObject::Create("BribePlace");
    // About 64 m from the pickup, so a car returned to savepos cannot pass for one put here.
    place->transform().SetPositionAndRotation({40, 0.6f, -30}, engine::Quat::Euler(0, 90, 0));
    p.bribe = true;
    p.spawnPos = place;
    RunFrames(1);
    DriveInto(p);
    ASSERT_FALSE(p.returned);
    // An ordinary pickup has its collider and renderer off after the show; a bribe keeps both on,
    // during the show and afterwards.
    EXPECT_TRUE(p.col->enabled());
    EXPECT_TRUE(p.rend->enabled());
    RunSeconds(3.7f);  // 4.6 s of play
    EXPECT_TRUE(p.returned);
    EXPECT_LT((carAt() - Vec3{40, 0.6f, -30}).length(), 0.5f);
    EXPECT_TRUE(p.col->enabled());
    EXPECT_TRUE(p.gameObject().activeSelf());
}

// The badge turns to whichever camera the player looks through: the car's, then
// the walking driver's once the driver is out and off to the side.
TEST_F(PickupTest, TheBadgeFacesTheCameraInTheCarAndOnFoot) {
    InfoPickup& p = Pickup();
    RunFrames(1);
    engine::Transform& badge = *p.rend->transform().parent();
    // The dot product of two unit vectors is 1 when the badge points straight at the camera; 0.999
    // allows about 2.6 degrees. Without a main camera the result is -1, which fails the checks.
    auto facesMain = [&] {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return -1.0f;
        Vec3 to = (cam->transform().position() - badge.position()).normalized();
        return engine::Dot(badge.forward(), to);
    };
    engine::Camera* carCamera = engine::Camera::main();
    EXPECT_GT(facesMain(), 0.999f) << "in the car";
    PressKey("e");
    ASSERT_FALSE(spawner->inCar);
    engine::GameObject* walker = Config::isMan ? man : girl;
    // The car stands before the pickup along z, and this spot is level with it along x. A badge
    // still turned to the car's camera would be far off here.
    walker->transform().setPosition({40, 0.1f, 20});
    RunSeconds(1);
    ASSERT_NE(engine::Camera::main(), carCamera) << "the foot camera is not the main one";
    EXPECT_GT(facesMain(), 0.999f) << "on foot";
}

}  // namespace

namespace {

class PickupCompanionTest : public testing_support::TestWorld {};

TEST_F(PickupCompanionTest, ThePickupLabelSaysWhatWasPickedUpInTheTemplatesPlace) {
    engine::BuildScope scope;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject* templ = engine::GameObject::Create("PickText", &canvas->transform());
    // The size is set so that the label can be shown to take its style from the template.
    auto* text =
        templ->AddComponent<engine::ui::Text>([](engine::ui::Text& t) { t.fontSize = 40; });
    auto* labels = engine::GameObject::Create("Pickups")->AddComponent<PickUpManager>();
    labels->textPick = text;
    struct Case {
        int id;
        const char* line;
    };
    // Ids 0 to 2 have a text; the neighbours on both sides, 3 and -1, must give no label.
    for (Case c : {Case{0, "Pick Up Ammo"}, Case{1, "Pick Up Health"}, Case{2, "Pick Up Coin"},
                   Case{3, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.id);
        engine::GameObject* shown = labels->showPick(c.id);
        if (!c.line) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->transform().parent(), &canvas->transform());
        auto* label = shown->GetComponent<engine::ui::Text>();
        EXPECT_EQ(label->text, c.line);
        EXPECT_EQ(label->fontSize, 40);
        EXPECT_TRUE(shown->activeSelf());
    }
}

TEST_F(PickupCompanionTest, AFlyerHeadsForThePlayerAStepAtATime) {
    flytoPlayer* flyer = nullptr;
    {
        // The scope closes before the frames run; flyer is declared outside it because it is
        // needed afterwards.
        engine::BuildScope scope;
        engine::GameObject* player = engine::GameObject::Create("Player");
        player->transform().setPosition({10, 0, 0});
        flyer = engine::GameObject::Create("Flyer")->AddComponent<flytoPlayer>(
            [](flytoPlayer& f) { f.SpeedFly = 0.5f; });
    }
    RunFrames(6);  // a handful of physics steps of 0.5 m each
    Vec3 p = flyer->transform().position();
    // At 0.5 m a step, the bounds accept from 5 to 17 steps: the flyer has moved, and has not
    // jumped to the player at x = 10.
    EXPECT_GT(p.x, 2);
    EXPECT_LT(p.x, 9);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
}

}  // namespace
