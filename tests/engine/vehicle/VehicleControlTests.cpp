/*
 * Tests how player input reaches the cars and how control schemes, handling and camera views are
 * chosen. The fixture puts a settings store behind PlayerPrefs and offers a control source that
 * tests press or tilt by hand. RCC_MobileButtons takes its input from that source as frames run,
 * so a test runs frames between pressing a control and reading the car. Its scheme setters act at
 * once, on both PlayerPrefs and the shared RCC_Settings.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "engine/vehicle/RCC_Settings.h"
#include "tests/support/TestWorld.h"

using namespace engine;

// source_ is shared by the components that Buttons() makes, so a control pressed through the
// fixture is seen by each of them.
class VehicleControlTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        store_ = std::make_unique<SettingsStore>(dataDir().path());
        PlayerPrefs::Use(store_.get());
        source_ = std::make_shared<HeldControls>();
    }
    // Undoes SetUp in reverse. PlayerPrefs was given just a raw pointer, so it is detached before
    // the store is destroyed; otherwise it would be left pointing at a dead object.
    void TearDown() override {
        PlayerPrefs::Use(nullptr);
        store_.reset();
        TestWorld::TearDown();
    }
    RCC_CarControllerV3* Car(const char* name) {
        return GameObject::Create(name)->AddComponent<RCC_CarControllerV3>();
    }
    // The stored scheme is applied in the first frame after creation and not here, so a test can
    // still set callbacks on the returned component.
    RCC_MobileButtons* Buttons() {
        auto* b = GameObject::Create("input")->AddComponent<RCC_MobileButtons>();
        b->source = source_;
        return b;
    }
    std::unique_ptr<SettingsStore> store_;
    std::shared_ptr<HeldControls> source_;
};

// Three cars get the same held buttons; AIController keeps one of them from being driven and a
// cleared canControl another.
TEST_F(VehicleControlTest, MobileInputDrivesPlayerCarsButNotAiCars) {
    auto* player = Car("player");
    auto* ai = Car("ai");
    ai->AIController = true;
    auto* idle = Car("idle");
    idle->canControl = false;
    Buttons();
    source_->Press(VehicleInputSource::kGas);
    source_->Press(VehicleInputSource::kRight);
    source_->Press(VehicleInputSource::kHandbrake);
    RunFrames(30);
    EXPECT_EQ(player->gasInput, 1.0f);
    EXPECT_EQ(player->handbrakeInput, 1.0f);
    EXPECT_FLOAT_EQ(player->steerInput, 1.0f);  // button steering swings over to full
    EXPECT_EQ(ai->gasInput, 0.0f);
    EXPECT_EQ(idle->gasInput, 0.0f);
}

TEST_F(VehicleControlTest, SchemeSettersSetSteeringFlagsAndStoreTheChoice) {
    // A pointer to a member function lets one loop run the three setters.
    struct Case {
        void (RCC_MobileButtons::*set)();
        int stored;
        bool accelerometer, wheel;
    };
    // The order matters for the flags: the wheel case has to clear the accelerometer flag left by
    // the case before it, and the buttons case has to clear the wheel flag.
    const Case cases[] = {{&RCC_MobileButtons::setAccelControls, 1, true, false},
                          {&RCC_MobileButtons::setWheelControls, 2, false, true},
                          {&RCC_MobileButtons::setButtonsControls, 0, false, false}};
    auto* b = Buttons();
    for (const Case& c : cases) {
        (b->*c.set)();
        // The default of -1 tells a missing key from a stored 0, which means buttons.
        EXPECT_EQ(PlayerPrefs::GetInt("Controls", -1), c.stored);
        EXPECT_EQ(b->controlsType, c.stored);
        EXPECT_EQ(RCC_Settings::Instance().useAccelerometerForSteering, c.accelerometer);
        EXPECT_EQ(RCC_Settings::Instance().useSteeringWheelForSteering, c.wheel);
    }
}

TEST_F(VehicleControlTest, StartAppliesTheStoredSchemeOrButtonsWhenNoneIsStored) {
    auto* fresh = Buttons();
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt("Controls", -1), 0);
    EXPECT_EQ(fresh->controlsType, 0);

    PlayerPrefs::SetInt("Controls", 2);
    bool nitroMoved = false;
    // The scheme is read when a component starts, so each newly stored value is tried on a new
    // component.
    auto* wheel = Buttons();
    wheel->wheelControlNitroGo = [&] { nitroMoved = true; };
    Frame();
    EXPECT_TRUE(RCC_Settings::Instance().useSteeringWheelForSteering);
    EXPECT_EQ(wheel->controlsType, 2);
    EXPECT_TRUE(nitroMoved);

    PlayerPrefs::SetInt("Controls", 7);  // unknown: nothing is applied, the value is kept
    auto* odd = Buttons();
    Frame();
    EXPECT_EQ(odd->controlsType, 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Controls"), 7);
}

TEST_F(VehicleControlTest, TiltSteersWhenTheAccelerometerSchemeIsOn) {
    auto* car = Car("player");
    auto* b = Buttons();
    // The start step runs in this frame and picks buttons, as nothing is stored. The setter below
    // then switches a component that is already running.
    Frame();
    b->setAccelControls();
    source_->SetTilt(0.2f);
    Frame();
    // Tilt is not eased in: after a single frame the steering already equals tilt times
    // gyroSensitivity.
    EXPECT_FLOAT_EQ(car->steerInput, 0.2f * RCC_Settings::Instance().gyroSensitivity);
}

TEST_F(VehicleControlTest, BehaviourSelectsHandlingAndMobileControllerSelectsFlags) {
    RCC_Settings::SetBehavior(RCC_Settings::BehaviorType::Drift);
    // This is a copy, so the switch to Racing below leaves it as it was.
    RCC_Settings::Handling drift = RCC_Settings::Instance().handling();
    RCC_Settings::SetBehavior(RCC_Settings::BehaviorType::Racing);
    RCC_Settings::Handling racing = RCC_Settings::Instance().handling();
    EXPECT_LT(drift.rearSidewaysGrip, racing.rearSidewaysGrip);
    EXPECT_GT(racing.steerHelper, drift.steerHelper);
    EXPECT_TRUE(racing.TCS);
    RCC_Settings::SetMobileController(RCC_Settings::MobileController::Gyro);
    EXPECT_TRUE(RCC_Settings::Instance().useAccelerometerForSteering);
    EXPECT_FALSE(RCC_Settings::Instance().useSteeringWheelForSteering);
}

TEST_F(VehicleControlTest, ANewWorldStartsWithTheDefaultSettings) {
    RCC_Settings::SetBehavior(RCC_Settings::BehaviorType::Drift);
    RCC_Settings::SetMobileController(RCC_Settings::MobileController::SteeringWheel);
    // The fixture's steps are called by hand here and the framework calls TearDown once more at
    // the end, so both have to be repeatable and stay paired.
    TearDown();  // the run ends; the next one starts afresh
    SetUp();
    const RCC_Settings& fresh = RCC_Settings::Instance();
    EXPECT_EQ(fresh.behaviorType, RCC_Settings::BehaviorType::Racing);
    EXPECT_EQ(fresh.mobileController, RCC_Settings::MobileController::TouchScreen);
    EXPECT_FALSE(fresh.useSteeringWheelForSteering);
}

TEST_F(VehicleControlTest, ChangeCameraCyclesThroughAllowedViews) {
    auto* car = Car("player");
    auto* cam = GameObject::Create("cam")->AddComponent<RCC_Camera>();
    cam->SetPlayerCar(&car->gameObject());
    using Mode = RCC_Camera::CameraMode;
    // The views follow each other as FPS, TOP, TPS and round again. With the hood view switched
    // off, the step from TPS passes over FPS and lands on TOP.
    cam->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, Mode::FPS);
    cam->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, Mode::TOP);
    cam->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, Mode::TPS);
    cam->useHoodCameraMode = false;
    cam->ChangeCamera();
    EXPECT_EQ(cam->cameraMode, Mode::TOP);
    // Asking directly for the barred view does not leave the camera in TOP; it falls back to TPS.
    cam->ChangeCamera(Mode::FPS);
    EXPECT_EQ(cam->cameraMode, Mode::TPS);  // the hood view is not allowed here
}

TEST_F(VehicleControlTest, ThirdPersonViewSitsBehindAndAboveTheCar) {
    auto* car = Car("player");
    car->transform().SetPositionAndRotation({10, 0, 10}, Quat::Euler(0, 90, 0));
    auto* cam = GameObject::Create("cam")->AddComponent<RCC_Camera>();
    cam->TPSDistance = 6;
    cam->TPSHeight = 2;
    cam->SetPlayerCar(&car->gameObject());
    Frame();
    Vec3 p = cam->transform().position();
    // From the car at (10, 0, 10), 6 back along x gives 10 - 6 = 4, the height gives 0 + 2 = 2,
    // and z stays 10.
    EXPECT_NEAR(p.x, 4, 1e-3f);  // the car faces +x, so behind it is -x
    EXPECT_NEAR(p.y, 2, 1e-3f);
    EXPECT_NEAR(p.z, 10, 1e-3f);
    // The limit of 0.9 leaves room for the camera to tilt down towards the car.
    EXPECT_GT(cam->transform().forward().x, 0.9f);
    cam->ChangeCamera(RCC_Camera::CameraMode::TOP);
    Frame();
    EXPECT_NEAR(cam->transform().forward().y, -1.0f, 1e-3f);
}
