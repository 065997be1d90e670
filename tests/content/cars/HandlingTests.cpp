#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/cars/VehicleTest.h"
#include "engine/physics/WheelCollider.h"
#include "tests/content/cars/CarTestWorld.h"

using namespace engine;

class HandlingTest : public testing_support::CarTestWorld {
protected:
    static bool AnyDrift(const RCC_CarControllerV3& car) {
        for (auto& w : car.allWheelColliders)
            if (w->drift) return true;
        return false;
    }
};

TEST_F(HandlingTest, AHeldHandbrakeSlideAtSixtyRaisesTheRearDriftFlags) {
    auto* car = Spawn("car1");
    Launch(car, 60);
    int bothRear = 0;
    for (int i = 0; i < 50; ++i) {
        car->gasInput = 0;
        car->handbrakeInput = 1;
        car->steerInput = 1;
        Frame();
        if (car->RearLeftWheelCollider->drift && car->RearRightWheelCollider->drift) ++bothRear;
    }
    EXPECT_GT(bothRear, 20);  // the slide is held, not a flicker
    EXPECT_TRUE(car->driftingNow);
    EXPECT_GT(std::fabs(car->driftAngle), 0.3f);
    EXPECT_GT(car->transform().up().y, 0.8f);
}

TEST_F(HandlingTest, ALockedStraightStopIsNoDrift) {
    // Without ABS the wheels lock; the car skids straight and does not drift.
    RCC_Settings::SetBehavior(RCC_Settings::BehaviorType::Simulator);
    auto* car = Spawn("car1");
    Launch(car, 60);
    bool locked = false, drifted = false;
    for (int i = 0; i < 150 && car->speed > 1; ++i) {
        car->gasInput = 0;
        car->brakeInput = 1;
        Frame();
        WheelHit hit;
        if (car->FrontLeftWheelCollider->wheelCollider->GetGroundHit(hit) &&
            hit.forwardSlip < -0.9f)
            locked = true;
        drifted = drifted || AnyDrift(*car) || car->driftingNow;
    }
    EXPECT_TRUE(locked);
    EXPECT_FALSE(drifted);
    EXPECT_LT(car->speed, 1.0f);
}

TEST_F(HandlingTest, StraightDrivingAndSpinningWheelsShowNoDrift) {
    RCC_Settings::SetBehavior(RCC_Settings::BehaviorType::Simulator);  // no traction control
    auto* car = Spawn("car7");  // much torque on the rear wheels
    bool spun = false, drifted = false;
    for (int i = 0; i < 100; ++i) {
        car->gasInput = 1;
        car->steerInput = 0;
        Frame();
        WheelHit hit;
        if (car->RearLeftWheelCollider->wheelCollider->GetGroundHit(hit) && hit.forwardSlip > 0.5f)
            spun = true;
        drifted = drifted || AnyDrift(*car);
    }
    EXPECT_TRUE(spun);
    EXPECT_FALSE(drifted);
}

// The vehicle test's handbrake turn builds its own worlds, one per physics step.
TEST(HandbrakeTurnTest, EndsTheSameAtHalfThePhysicsStep) {
    for (int car : {1, 9, 16}) {
        content::HandbrakeTurn coarse = content::TurnWithHandbrake(car, 0.02f);
        content::HandbrakeTurn fine = content::TurnWithHandbrake(car, 0.01f);
        EXPECT_GT(std::fabs(coarse.yaw), 45.0f) << car;  // it really turns
        EXPECT_LE(content::StepDifference(coarse, fine), 5.0f)
            << "car " << car << ": yaw " << coarse.yaw << " / " << fine.yaw << ", speed "
            << coarse.speed << " / " << fine.speed;
    }
}

TEST_F(HandlingTest, AStifferFrontBarMovesLoadAcrossTheFrontAxle) {
    // The same steady turn with a soft and a stiff front anti-roll bar: the
    // stiff bar takes more of the load transfer at the front and less at the rear.
    struct Transfer {
        float front = 0, rear = 0, roll = 0;
    };
    // Turning right on a circle of about 20 m that stays on the strip.
    auto steadyTurn = [&](float frontBar, float z) {
        auto* car = Spawn("car1", {-30, 0.5f, z});
        car->antiRollFrontHorizontal = frontBar;
        Launch(car, 50);
        Transfer t;
        int samples = 0;
        for (int i = 0; i < 150; ++i) {
            car->gasInput = car->speed < 50 ? 0.6f : 0.2f;
            car->steerInput = 0.35f;
            Frame();
            if (i < 100) continue;
            auto load = [](const Ref<RCC_WheelCollider>& w) {
                WheelHit hit;
                return w->wheelCollider->GetGroundHit(hit) ? hit.force : 0.0f;
            };
            // Turning right: the left wheels are on the outside.
            t.front += load(car->FrontLeftWheelCollider) - load(car->FrontRightWheelCollider);
            t.rear += load(car->RearLeftWheelCollider) - load(car->RearRightWheelCollider);
            t.roll += std::asin(Clamp(car->transform().right().y, -1, 1)) * kRad2Deg;
            ++samples;
        }
        t.front /= samples;
        t.rear /= samples;
        t.roll /= samples;
        engine::DestroyImmediate(&car->gameObject());
        return t;
    };
    Transfer soft = steadyTurn(0, 0);
    Transfer stiff = steadyTurn(80000, 300);
    EXPECT_GT(soft.front, 500.0f);  // a real turn moves real load
    EXPECT_GT(stiff.front, soft.front * 1.2f);
    EXPECT_LT(stiff.rear, soft.rear);
    EXPECT_GT(std::fabs(soft.roll), 1.0f);  // the body leans on its springs
    EXPECT_LT(std::fabs(stiff.roll), std::fabs(soft.roll));
}

TEST_F(HandlingTest, DriftHandlingSlidesWiderThanRacingHandling) {
    auto slideAngle = [&](RCC_Settings::BehaviorType type, float x) {
        RCC_Settings::SetBehavior(type);
        auto* car = Spawn("car9", {x, 0.5f, 0});
        Launch(car, 70);
        float widest = 0;
        for (int i = 0; i < 60; ++i) {
            car->handbrakeInput = i < 15 ? 1.0f : 0.0f;
            car->gasInput = i < 15 ? 0.0f : 0.6f;
            car->steerInput = 0.8f;
            Frame();
            widest = std::max(widest, std::fabs(car->driftAngle));
        }
        return widest;
    };
    float racing = slideAngle(RCC_Settings::BehaviorType::Racing, -20);
    float drift = slideAngle(RCC_Settings::BehaviorType::Drift, 20);
    EXPECT_GT(drift, racing * 1.2f);
}
