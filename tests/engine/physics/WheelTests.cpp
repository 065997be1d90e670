#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace engine;

class WheelTest : public testing_support::PhysicsTestWorld {
protected:
    // A 1000 kg cart on four wheels, resting 0.6 m above the ground at its base.
    void BuildCart() {
        Ground();
        cart_ = GameObject::Create("cart");
        cart_->transform().setPosition({0, 0.8f, 0});
        body_ = cart_->AddComponent<Rigidbody>([](Rigidbody& r) { r.mass = 1000; });
        cart_->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.size = {1.6f, 0.5f, 3.6f};
            b.center = {0, 0.3f, 0};
        });
        const Vec3 mounts[4] = {
            {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            auto* w = GameObject::Create("wheel", &cart_->transform());
            w->transform().setLocalPosition(mounts[i]);
            wheels_[i] = w->AddComponent<WheelCollider>([](WheelCollider& c) {
                c.radius = 0.35f;
                c.suspensionDistance = 0.3f;
            });
        }
        body_->setCenterOfMass({0, 0, 0});
    }
    void SetMotor(float torque, float brake) {
        for (auto* w : wheels_) {
            w->motorTorque = torque;
            w->brakeTorque = brake;
        }
    }
    GameObject* cart_ = nullptr;
    Rigidbody* body_ = nullptr;
    WheelCollider* wheels_[4] = {};
};

TEST_F(WheelTest, CartSettlesOnItsSprings) {
    BuildCart();
    RunSeconds(2);
    for (auto* w : wheels_) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 300.0f);
        EXPECT_GT(w->compression(), 0.0f);
        EXPECT_LT(w->compression(), 1.0f);
    }
    EXPECT_LT(body_->velocity().length(), 0.05f);
}

TEST_F(WheelTest, MotorDrivesForwardAndBrakesStop) {
    BuildCart();
    RunSeconds(1);
    SetMotor(500, 0);
    RunSeconds(3);
    float speed = body_->velocity().z;
    EXPECT_GT(speed, 3.0f);
    EXPECT_GT(wheels_[0]->rpm(), 0.0f);
    SetMotor(0, 3000);
    RunSeconds(5);
    EXPECT_LT(std::fabs(body_->velocity().z), 0.1f);
}

TEST_F(WheelTest, SteeredWheelsTurnTheCart) {
    BuildCart();
    RunSeconds(1);
    SetMotor(400, 0);
    wheels_[0]->steerAngle = wheels_[1]->steerAngle = 20;
    RunSeconds(3);
    EXPECT_GT(body_->velocity().x, 0.5f);  // positive steer turns right
}

TEST_F(WheelTest, SidewaysPushShowsSidewaysSlip) {
    BuildCart();
    RunSeconds(1);
    body_->setVelocity({4, 0, 0});
    Frame();
    WheelHit hit;
    ASSERT_TRUE(wheels_[2]->GetGroundHit(hit));
    EXPECT_GT(std::fabs(hit.sidewaysSlip), 0.5f);
}

TEST_F(WheelTest, DisabledWheelIsNotGroundedAndCartSinks) {
    BuildCart();
    RunSeconds(1);
    for (auto* w : wheels_) w->setEnabled(false);
    RunSeconds(1);
    for (auto* w : wheels_) EXPECT_FALSE(w->isGrounded());
    EXPECT_LT(cart_->transform().position().y, 0.5f);
}

TEST(WheelFrictionCurveTest, RisesToTheExtremumThenSettlesOnTheAsymptote) {
    WheelFrictionCurve c;  // 0.4 -> 1, 0.8 -> 0.5
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 0.5f);
    c.stiffness = 2;
    EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 2.0f);
}
