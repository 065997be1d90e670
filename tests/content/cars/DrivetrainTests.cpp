/*
 * Runs cars under scripted pedals and compares the engine, clutch and gears with what the driven
 * wheels do. Two helpers read the wheels: one turns their spin into engine revolutions through the
 * current ratio, the other sums the drive torque. The tests write the inputs, step a frame and
 * sample the controller, so they see its state only at frame ends; what held before a gear change
 * has to be remembered from the frame before. Cars tested one after another at the same spot are
 * destroyed in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/Drivetrain.h"
#include "tests/content/cars/CarTestWorld.h"

using namespace engine;

namespace {

// For example, 100 rad/s is about 955 rpm.
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * kPi);

// The engine revolutions the driven wheels ask for in the gear in use.
float DrivenWheelRpm(const RCC_CarControllerV3& car) {
    float spin = 0;
    int n = 0;
    for (auto& w : car.allWheelColliders)
        if (w->canPower) {
            spin += w->wheelCollider->angularVelocity();
            ++n;
        }
    // Uses the mean spin of the powered wheels, as a differential does, so at least one wheel must
    // have canPower set. In reverse both the spin and the ratio are negative and the result stays
    // positive, like engineRPM.
    return spin / n * car.currentRatio() * kRadPerSecToRpm;
}

float DriveTorque(const RCC_CarControllerV3& car) {
    // Magnitudes are added so that torques of opposite sign cannot cancel to a false zero.
    float total = 0;
    for (auto& w : car.allWheelColliders) total += std::fabs(w->wheelCollider->motorTorque);
    return total;
}

}  // namespace

class DrivetrainTest : public testing_support::CarTestWorld {};

TEST_F(DrivetrainTest, FullThrottleShiftsUpOneGearAtATimeAtTheShiftPoint) {
    auto* car = Spawn("car1");
    // Only the redline is taken from the car; the other setup values stay at their defaults, and
    // the expected shift point rests on them.
    Drivetrain::Setup setup;
    setup.redlineRpm = car->maxEngineRPM;
    float shiftPoint = Drivetrain::UpshiftRpm(setup, 1);
    struct Shift {
        int from, to;
        float rpm;       // just before the clutch went out
        int frames = 0;  // with the clutch out
    };
    std::vector<Shift> shifts;
    // Gear and revolutions as of the previous frame. By the time changingGear is seen, Frame() has
    // already moved on from the values the shift started with.
    int gear = car->currentGear;
    float rpmBefore = car->engineRPM;
    bool drivenWhileShifting = false;
    for (int i = 0; i < 20 * 50; ++i) {
        car->gasInput = 1;
        Frame();
        if (car->changingGear) {
            // A target of -1 marks a shift still in progress. A new record is opened only when the
            // last one is closed, so the frames of one shift are counted together.
            if (shifts.empty() || shifts.back().to != -1) shifts.push_back({gear, -1, rpmBefore});
            ++shifts.back().frames;
            drivenWhileShifting = drivenWhileShifting || DriveTorque(*car) > 0;
        } else if (!shifts.empty() && shifts.back().to == -1) {
            shifts.back().to = car->currentGear;
        }
        gear = car->currentGear;
        rpmBefore = car->engineRPM;
    }
    // Also guards the shifts.back() at the end of the test.
    ASSERT_GE(shifts.size(), 3u);
    // Rounded, not truncated: 0.3 s at 0.02 s a frame should give 15 even if the division lands
    // just below it.
    int expectedFrames = static_cast<int>(std::lround(car->gearShiftingDelay / kFrame));
    for (const Shift& s : shifts) {
        EXPECT_EQ(s.to, s.from + 1) << "from gear " << s.from;
        EXPECT_NEAR(s.rpm, shiftPoint, shiftPoint * 0.03f) << "from gear " << s.from;
        EXPECT_NEAR(s.frames, expectedFrames, 1) << "from gear " << s.from;
    }
    EXPECT_FALSE(drivenWhileShifting);  // the drive is cut while the clutch is out
    EXPECT_EQ(car->currentGear, shifts.back().to);
}

TEST_F(DrivetrainTest, EngineRevolutionsFollowTheDrivenWheels) {
    // One car of each drive: front, rear and all four wheels.
    for (const char* name : {"car0", "car1", "car3"}) {
        auto* car = Spawn(name, {0, 0.5f, 0});
        int checked = 0, sinceShift = 0;
        for (int i = 0; i < 8 * 50; ++i) {
            car->gasInput = i < 5 * 50 ? 1.0f : 0.4f;
            Frame();
            sinceShift = car->changingGear ? 0 : sinceShift + 1;
            // Pulling away the clutch slips, and it is out during a shift;
            // otherwise the engine is geared to the wheels.
            if (i < 3 * 50 || sinceShift < 2) continue;
            EXPECT_NEAR(car->engineRPM, DrivenWheelRpm(*car), car->engineRPM * 0.02f)
                << name << " at frame " << i;
            ++checked;
        }
        // Of 400 frames the first 150 are skipped, which leaves 250; this keeps shifts from hiding
        // most of the comparison.
        EXPECT_GT(checked, 200) << name;
        EXPECT_GT(car->engineRPM, car->minEngineRPM) << name;
        EXPECT_LT(car->engineRPM, car->maxEngineRPM) << name;
        engine::DestroyImmediate(&car->gameObject());
    }
}

TEST_F(DrivetrainTest, HoldingTheBrakeAtAStandstillReversesAndGasBringsItBack) {
    auto* car = Spawn("car2");
    car->brakeInput = 1;
    RunSeconds(3);
    EXPECT_EQ(car->direction, -1);
    EXPECT_LT(car->speed, -10.0f);
    EXPECT_GE(car->speed, -car->maxReverseSpeed - 2);  // reverse is a slow gear
    EXPECT_NEAR(car->engineRPM, DrivenWheelRpm(*car), car->engineRPM * 0.02f);
    EXPECT_LT(car->currentRatio(), 0.0f);
    // The gas pedal first brakes the reversing car, then drives it forward.
    car->brakeInput = 0;
    car->gasInput = 1;
    RunSeconds(4);
    EXPECT_EQ(car->direction, 1);
    EXPECT_GT(car->speed, 10.0f);
    EXPECT_GT(car->currentRatio(), 0.0f);
}

TEST_F(DrivetrainTest, WithNoInputTheCarComesToRestSleepsAndStays) {
    auto* car = Spawn("car1");
    Launch(car, 40);
    // Launch leaves some gas on, which would keep the car rolling.
    car->gasInput = 0;
    float seconds = 0;
    // The time limit makes a car that stays awake fail the test instead of hanging it.
    while (!car->rigid()->IsSleeping() && seconds < 30) {
        Frame();
        seconds += kFrame;
    }
    EXPECT_TRUE(car->rigid()->IsSleeping()) << "after " << seconds << " s";
    EXPECT_NEAR(car->engineRPM, car->minEngineRPM, 50);  // idling, clutch out
    Vec3 rested = car->transform().position();
    RunSeconds(5);
    EXPECT_LT(Distance(car->transform().position(), rested), 0.01f);  // no creep
}

TEST_F(DrivetrainTest, EveryCarReleasedOnFlatGroundSleepsWithinThreeSeconds) {
    for (int i = 0; i < 17; ++i) {
        std::string name = "car" + std::to_string(i);
        // Instantiated directly because Spawn would run 30 settling frames that the count below
        // would miss.
        GameObject* go = world().Instantiate(name, {0, 0.6f, 0}, {});
        ASSERT_NE(go, nullptr);
        auto* body = go->GetComponent<Rigidbody>();
        int frames = 0;
        while (!body->IsSleeping() && frames < 3 * 50) {
            Frame();
            ++frames;
        }
        EXPECT_TRUE(body->IsSleeping()) << name;
        engine::DestroyImmediate(go);
    }
}
