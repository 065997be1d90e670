/*
 * Drops the car or the driver into one of two basins and follows the drowning until the respawn
 * has put them at an exit point. The flag pause->waterLoading marks the span: it goes up when a
 * detector notices the fall and down once the respawn is done, and the tests wait on it with frame
 * limits. Between the two they check the sinking, the cameras and the drowned screen; afterwards
 * they check that controls, volume and time scale are back. Volumes live in the static Config, so
 * SetUp gives them known values before building the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/camera/CameraMove.h"
#include "game/drive/DrowInWater.h"
#include "game/drive/PlayerOrbitCamera.h"
#include "game/drive/UnWater.h"
#include "game/drive/nitro.h"
#include "game/drive/valueProgress1.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Two basins on the ground, each with two exit points; a parked car by the first.
class WaterRespawnTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        Config::freeRide = true;
        Config::volume = Config::saveVolume = 0.7f;
        BuildScene([] {
            // The exits lie on different sides of each basin, so the place of the fall decides
            // which one is nearest and a wrong choice shows up in the position.
            AddWater({40, -1, 0}, {10, 3, 10}, {{40, 0, -8}, {40, 0, 8}});
            AddWater({-40, -1, 0}, {10, 3, 10}, {{-40, 0, 8}, {-49, 0, 0}});
            AddParkedSpot({30, 0, -14}, 0, 1);
        });
        RunFrames(3);
    }

    // Puts `who` into the water at `at` and plays the respawn through; the object
    // that was respawned, where it was put.
    void FallInAndRespawn(GameObject& who, Vec3 at) {
        // Stopped first, so that speed left from driving does not carry the object out of the
        // basin before it is noticed. A failed ASSERT in here ends only this helper; the calling
        // test goes on.
        StopBody(who);
        who.transform().setPosition(at);
        for (int i = 0; i < 10 && !pause->waterLoading; ++i) Frame();
        ASSERT_TRUE(pause->waterLoading) << who.name() << " never drowned at " << at.x;
        EXPECT_TRUE(Shown("UnWater"));
        for (int i = 0; i < 200 && pause->waterLoading; ++i) Frame();
        ASSERT_FALSE(pause->waterLoading) << "the respawn never ran";
    }

    // The one-millimetre limit means the object must stand exactly on the exit point, including
    // its height, when the respawn ends.
    void ExpectAt(const GameObject& who, Vec3 where, const char* what) {
        EXPECT_LT(engine::Distance(who.transform().position(), where), 1e-3f)
            << what << " is at " << who.transform().position().x << ", "
            << who.transform().position().z;
    }

    void ExpectBackToDriving() {
        EXPECT_FALSE(Shown("UnWater"));
        EXPECT_TRUE(Shown("Controls"));
        EXPECT_FLOAT_EQ(Config::volume, 0.7f);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.25f);
        // Detectors of both basins are checked, since one left drowned could spoil a later fall
        // there.
        for (DrowInWater* d : world().FindObjectsOfType<DrowInWater>())
            EXPECT_FALSE(d->Drowned) << "a detector stays drowned";
    }

    void DriveTheParkedCar() {
        spawner->ExitCar();
        // The car has to be offered to the driver before the GoInCar button can take it.
        check->AddCar(*GameObject::Find("Parked0"));
        ASSERT_TRUE(Tap("GoInCar"));
        // Makes sure that the driver has really changed cars; otherwise a test about a parked car
        // would run on the own one.
        ASSERT_NE(&spawner->currentCar->gameObject(), spawner->firstCar.get());
    }
};

}  // namespace

TEST_F(WaterRespawnTest, TheOwnCarComesOutAtTheExitNearestToIt) {
    GameObject& car = *spawner->firstCar;
    // From here the exit at z -8 is about 5.1 m away and the one at z 8 about 11 m, so the first
    // must win.
    FallInAndRespawn(car, {41, 0.6f, -3});
    ExpectAt(car, {40, 0, -8}, "the own car");
    EXPECT_EQ(spawner->car->velocity().length(), 0.0f);
    EXPECT_TRUE(spawner->inCar);
    ExpectBackToDriving();
}

TEST_F(WaterRespawnTest, AParkedCarDrivenInComesOutEveryTimeInEitherBasin) {
    DriveTheParkedCar();
    GameObject& driven = spawner->currentCar->gameObject();
    GameObject& own = *spawner->firstCar;
    // Far from both basins and their exits, so an own car wrongly brought along by the respawn
    // would be noticed at once.
    const Vec3 ownAt{0, 0.6f, -60};
    own.transform().setPosition(ownAt);
    StopBody(own);
    struct Fall {
        Vec3 at;
        Vec3 exit;
    } falls[] = {
        {{41, 0.6f, 3}, {40, 0, 8}},    // first basin
        {{39, 0.6f, -2}, {40, 0, -8}},  // the same basin again
        {{-45, 0.6f, 1}, {-49, 0, 0}},  // the second basin
        {{-41, 0.6f, 4}, {-40, 0, 8}},  // and the second again
    };
    for (const Fall& f : falls) {
        FallInAndRespawn(driven, f.at);
        ExpectAt(driven, f.exit, "the parked car that fell in");
        ExpectBackToDriving();
        // A metre of slack, because the car was put down at a height of 0.6 and physics keeps
        // acting on it during the falls.
        EXPECT_LT(engine::Distance(own.transform().position(), ownAt), 1.0f)
            << "the own car stays where it was left";
        EXPECT_EQ(&spawner->currentCar->gameObject(), &driven) << "still driving the parked car";
    }
}

TEST_F(WaterRespawnTest, TheDriverOnFootComesOutAndTheOwnCarIsBroughtToThem) {
    spawner->ExitCar();
    RunFrames(2);
    FallInAndRespawn(*girl, {-41, 0.6f, 4});
    ExpectAt(*girl, {-40, 0, 8}, "the driver");
    // The own car stands 1 m right of and 1 m ahead of the driver (facing +z: right is +x).
    ExpectAt(*spawner->firstCar, {-39, 0, 9}, "the own car");
    EXPECT_TRUE(drive.cameras.orbit->enabled()) << "the on-foot camera is back";
    ExpectBackToDriving();
}

TEST_F(WaterRespawnTest, TheOwnCarRollingInWithoutTheDriverPutsTheDriverBesideIt) {
    // The driver gets out first and never touches the water, so only the respawn can move them.
    spawner->ExitCar();
    RunFrames(2);
    GameObject& car = *spawner->firstCar;
    FallInAndRespawn(car, {38, 0.6f, 4});
    ExpectAt(car, {40, 0, 8}, "the own car");
    // 1.5 m to the car's left (facing +z: left is -x).
    ExpectAt(*girl, {38.5f, 0, 8}, "the driver");
    ExpectBackToDriving();
}

TEST_F(WaterRespawnTest, ASecondWaterContactDuringADrowningDoesNothing) {
    GameObject& car = *spawner->firstCar;
    // Starts before the fall, so that the count below includes the message of the first drowning.
    engine::LogCapture log;
    StopBody(car);
    car.transform().setPosition({41, 0.6f, -3});
    for (int i = 0; i < 10 && !pause->waterLoading; ++i) Frame();
    ASSERT_TRUE(pause->waterLoading);
    // Remembered to tell later whether another detector has taken its place.
    DrowInWater* first = pause->drowWwater.get();
    ASSERT_NE(first, nullptr);
    // Into the other basin and back into the first while the first drowning runs.
    auto* body = car.GetComponent<engine::Rigidbody>();
    for (Vec3 at : {Vec3{-41, 0.6f, 4}, Vec3{41, 0.6f, -3}}) {
        // The body is moved and woken, since a sleeping one might not report a new contact and the
        // test would then prove nothing.
        body->setPosition(at);
        body->WakeUp();
        // Longer than the ten frames in which a first fall must be noticed, so a second drowning
        // would have had time to show.
        RunFrames(12);
    }
    EXPECT_EQ(pause->drowWwater.get(), first) << "the second basin took the drowning over";
    for (DrowInWater* d : world().FindObjectsOfType<DrowInWater>())
        if (d != first) EXPECT_FALSE(d->Drowned) << "the second basin drowned the car again";
    EXPECT_EQ(log.count("in water " + car.name()), 1);
    for (int i = 0; i < 200 && pause->waterLoading; ++i) Frame();
    // The last move put the car back in the first basin, nearest to the exit at z -8.
    ExpectAt(car, {40, 0, -8}, "the own car");
    ExpectBackToDriving();
}

TEST_F(WaterRespawnTest, TheCarThatFallsInSplashesSinksUnderTheTopViewAndGetsItAllBack) {
    GameObject& car = *spawner->firstCar;
    auto* body = car.GetComponent<engine::Rigidbody>();
    // Read before the fall, because sinking sets the drag to 5 and the respawn must restore this
    // value.
    const float ownDrag = body->drag;
    nitro* tank = spawner->gameObject().GetComponent<nitro>();
    // The nitro is running when the car goes in, so finding it off afterwards shows that the
    // drowning stopped it.
    tank->ClickNitro();
    ASSERT_TRUE(tank->GO);
    StopBody(car);
    car.transform().setPosition({41, 0.6f, -3});
    for (int i = 0; i < 10 && !pause->waterLoading; ++i) Frame();
    ASSERT_TRUE(pause->waterLoading);
    EXPECT_EQ(drive.cameras.chase->cameraMode, engine::RCC_Camera::CameraMode::TOP);
    EXPECT_FALSE(drive.cameras.views->enabled()) << "the chase views stay on while sinking";
    EXPECT_FALSE(tank->GO) << "the nitro fires on under water";
    GameObject* splash = GameObject::Find("WaterSplash");
    ASSERT_NE(splash, nullptr) << "no splash where the car went in";
    EXPECT_LT(engine::Distance(splash->transform().position(), {41, 0.6f, -3}), 1.5f);
    EXPECT_FLOAT_EQ(body->drag, 5);
    EXPECT_FALSE(Shown("Controls"));
    // It glides on along its nose as it sinks.
    Vec3 in = car.transform().position();
    RunFrames(20);
    // The dot product takes the part of the movement that lies along the nose, so straight sinking
    // of a level car adds nothing to it.
    EXPECT_GT(engine::Dot(car.transform().position() - in, car.transform().forward()), 0.05f);
    for (int i = 0; i < 200 && pause->waterLoading; ++i) Frame();
    EXPECT_EQ(drive.cameras.chase->cameraMode, engine::RCC_Camera::CameraMode::TPS);
    EXPECT_TRUE(drive.cameras.views->enabled());
    EXPECT_FLOAT_EQ(body->drag, ownDrag);
    ExpectBackToDriving();
}

TEST_F(WaterRespawnTest, TheDriverOnFootGoesUnderTheDeepWaterBackground) {
    spawner->ExitCar();
    RunFrames(2);
    StopBody(*girl);
    girl->transform().setPosition({-41, 0.6f, 4});
    for (int i = 0; i < 10 && !pause->waterLoading; ++i) Frame();
    ASSERT_TRUE(pause->waterLoading);
    EXPECT_TRUE(Shown("UnderwaterBackground"));
    EXPECT_FALSE(drive.cameras.orbit->enabled());
    for (int i = 0; i < 200 && pause->waterLoading; ++i) Frame();
    EXPECT_FALSE(Shown("UnderwaterBackground"));
    ExpectBackToDriving();
}

// The drowned screen of the drive: its go button comes up before the car is set
// ashore, and pressing it starts the map afresh at the volumes of the drive.
TEST_F(WaterRespawnTest, TheDrownedScreensRestartReloadsTheMapAtTheLiveVolumes) {
    valueProgress1* drowned = drive.water.unWater->GetComponent<UnWater>()->waterValue.get();
    ASSERT_NE(drowned, nullptr);
    EXPECT_TRUE(drowned->waterScreen);
    // The -1 is no scene's index, so the last check can pass only if the listener was called.
    int scene = engine::SceneManager::GetActiveScene().buildIndex, loaded = -1;
    world().AddSceneLoadedListener([&](const engine::SceneInfo& s) { loaded = s.buildIndex; });
    Config::musicVolume = Config::saveMusic = 0.4f;
    GameObject& car = *spawner->firstCar;
    StopBody(car);
    car.transform().setPosition({41, 0.6f, -3});
    // Waits for the button and not for the respawn; the assertion on waterLoading then proves
    // which of the two came first.
    for (int i = 0; i < 200 && !drowned->goButton->activeInHierarchy(); ++i) Frame();
    ASSERT_TRUE(drowned->goButton->activeInHierarchy());
    ASSERT_TRUE(pause->waterLoading) << "the car was set ashore before the go button showed";
    EXPECT_FALSE(car.GetComponent<engine::Rigidbody>()->isKinematic) << "a sinking car sinks on";
    EXPECT_FLOAT_EQ(Config::volume, 0) << "the drowned screen is silent";
    EXPECT_FLOAT_EQ(Config::musicVolume, 0);
    ASSERT_TRUE(Tap("GO"));
    // Read straight after the tap, before the frame that loads the map, so the volumes must be
    // restored by the press itself.
    EXPECT_FLOAT_EQ(Config::volume, 0.7f) << "the reloaded drive is not silent";
    EXPECT_FLOAT_EQ(Config::musicVolume, 0.4f);
    Frame();
    EXPECT_EQ(loaded, scene) << "the map is loaded again";
}

TEST_F(WaterRespawnTest, TheDriverOnFootUnderTheDrownedScreenLeavesTheSavedEffectsVolume) {
    valueProgress1* drowned = drive.water.unWater->GetComponent<UnWater>()->waterValue.get();
    ASSERT_NE(drowned, nullptr);
    EXPECT_FALSE(drowned->notVolumeDisable);
    spawner->ExitCar();
    RunFrames(2);
    // Saved and live volume differ on purpose: the final 0.6 can come only from the saved one, and
    // a drowned screen that saved the live volume would leave 0.2 there.
    Config::saveVolume = 0.6f;  // the effects slider's value
    Config::volume = 0.2f;
    StopBody(*girl);
    girl->transform().setPosition({-41, 0.6f, 4});
    for (int i = 0; i < 10 && !pause->waterLoading; ++i) Frame();
    ASSERT_TRUE(pause->waterLoading);
    RunFrames(2);
    ASSERT_TRUE(drowned->gameObject().activeInHierarchy()) << "the drowned screen at once";
    EXPECT_TRUE(drowned->notVolumeDisable);
    EXPECT_FLOAT_EQ(Config::saveVolume, 0.6f);
    EXPECT_FLOAT_EQ(Config::volume, 0);
    for (int i = 0; i < 200 && pause->waterLoading; ++i) Frame();
    EXPECT_FLOAT_EQ(Config::volume, 0.6f) << "back at the slider's volume";
}
