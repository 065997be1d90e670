// The speedometer and rev counter needles.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/hud/SpeedPanel.h"
#include "tests/game/drive/DriveFixture.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;

namespace {
// Checks how far the needles turn for a given speed and engine rev count. One fixture wires a bare
// car and two needle objects to a panel, so a test sets numbers on the car, runs a frame and reads
// the needles back; the last test drives the whole scene instead. Angles are read through this
// helper, which turns the 0 to 360 range into a signed one: 240 becomes -120.
float NeedleZ(const GameObject& needle) {
    float z = needle.transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}
}  // namespace

class SpeedPanelTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        car = GameObject::Create("car")->AddComponent<engine::RCC_CarControllerV3>();
        speedNeedle = GameObject::Create("speed");
        speedNeedle->transform().setLocalEulerAngles({10, 20, 0});
        tachoNeedle = GameObject::Create("tacho");
        panel = GameObject::Create("panel")->AddComponent<SpeedPanel>([&](SpeedPanel& p) {
            p.car = car;
            p.speedArrow = speedNeedle;
            p.tachometerArrow = tachoNeedle;
            // The scales run downwards, from a positive angle at zero to a negative one at full
            // scale, so a rising value lowers the angle.
            p.minSpeedAngle = 120;
            p.maxSpeedAngle = -120;
            p.maxSpeed = 240;
            p.minTachoAngle = 90;
            p.maxTachoAngle = -90;
            p.maxRPM = 8000;
        });
    }
    engine::RCC_CarControllerV3* car = nullptr;
    GameObject *speedNeedle = nullptr, *tachoNeedle = nullptr;
    SpeedPanel* panel = nullptr;
};

TEST_F(SpeedPanelTest, TheNeedlesTurnWithSpeedAndRevsAndStopAtFullScale) {
    struct Case {
        float kmh, rpm, speedAngle, tachoAngle;
    };
    // The angle is linear between the two ends. At 120 of 240 km/h it is 120 - 240 * 0.5 = 0; at
    // -60 the size of the speed counts, 120 - 240 * 0.25 = 60, and 1000 of 8000 revs give 90 - 180
    // * 0.125 = 67.5.
    for (const Case& c : {Case{0, 0, 120, 90}, Case{120, 4000, 0, 0}, Case{240, 8000, -120, -90},
                          Case{330, 9500, -120, -90},     // past full scale: held there
                          Case{-60, 1000, 60, 67.5f}}) {  // reversing reads as speed
        SCOPED_TRACE(c.kmh);
        car->speed = c.kmh;
        car->engineRPM = c.rpm;
        Frame();
        EXPECT_NEAR(NeedleZ(*speedNeedle), c.speedAngle, 0.01f);
        EXPECT_NEAR(NeedleZ(*tachoNeedle), c.tachoAngle, 0.01f);
    }
    engine::Vec3 e = speedNeedle->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 10, 0.01f) << "the needle keeps its own tilt";
    EXPECT_NEAR(e.y, 20, 0.01f);
}

TEST_F(SpeedPanelTest, AStoppedGaugeKeepsItsNeedle) {
    panel->workTachometr = false;
    car->speed = 120;
    // Full revs would put a working needle at -90, so the 0 it was created with shows that it was
    // left alone.
    car->engineRPM = 8000;
    Frame();
    EXPECT_NEAR(NeedleZ(*speedNeedle), 0, 0.01f);
    EXPECT_NEAR(NeedleZ(*tachoNeedle), 0, 0.01f);
}

class DriveGaugesTest : public DriveFixture {};

// The driving screen's needles follow the car the player is in.
TEST_F(DriveGaugesTest, TheNeedlesRiseAsTheCarPicksUpSpeed) {
    BuildScene();
    RunFrames(20);
    ASSERT_NE(spawner->currentCar.get(), nullptr);
    GameObject* needle = GameObject::Find("SpeedometerArrow");
    ASSERT_NE(needle, nullptr);
    float atRest = NeedleZ(*needle);
    input->KeyDown("up");
    RunSeconds(3);
    input->KeyUp("up");
    EXPECT_GT(spawner->currentCar->speed, 20);
    EXPECT_LT(NeedleZ(*needle), atRest - 15) << "the needle swings clockwise with speed";
}
