#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace engine;

class WheelTest : public testing_support::PhysicsTestWorld {
protected:
    // A 1000 kg cart on four wheels, resting 0.6 m above the ground at its base.
    void BuildCart(bool withGround = true) {
        if (withGround) Ground();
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

// A large square of level mesh through `center`, turned by `rotation`.
// `facingDown` winds its triangles the other way round.
GameObject* MeshFloor(Vec3 center, Quat rotation, bool trigger = false, bool facingDown = false) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{-40, 0, -40}, {-40, 0, 40}, {40, 0, 40}, {40, 0, -40}};
    mesh->submeshes = {facingDown ? std::vector<std::uint32_t>{2, 1, 0, 3, 2, 0}
                                  : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}};
    auto* floor = GameObject::Create("mesh floor");
    floor->transform().SetPositionAndRotation(center, rotation);
    floor->AddComponent<MeshFilter>()->mesh = mesh;
    floor->AddComponent<MeshCollider>([&](MeshCollider& c) { c.isTrigger = trigger; });
    return floor;
}

// Wheels find the ground among what was gathered under their car; that must be
// exactly what a plain raycast from the mount finds, on level meshes as on boxes.
TEST_F(WheelTest, GroundUnderTheCarIsWhatARaycastFinds) {
    struct Case {
        const char* name;
        bool meshFloor, tilted, facingDown, triggerAbove;
    };
    const Case cases[] = {{"box", false, false, false, false},
                          {"flat mesh", true, false, false, false},
                          {"tilted mesh", true, true, false, false},
                          {"mesh wound the other way", true, false, true, false},
                          {"mesh trigger over the box", false, false, false, true}};
    for (const Case& c : cases) {
        TearDown();  // a fresh world for each ground
        SetUp();
        if (c.meshFloor)
            MeshFloor({}, c.tilted ? Quat::Euler(6, 0, 0) : Quat{}, false, c.facingDown);
        else
            Ground();
        if (c.triggerAbove) MeshFloor({0, 0.2f, 0}, {}, true);
        BuildCart(false);
        SetMotor(0, 5000);  // parked, also on the slope
        RunSeconds(1);
        for (auto* w : wheels_) {
            WheelHit hit;
            ASSERT_TRUE(w->GetGroundHit(hit)) << c.name;
            Vec3 up = w->transform().rotation() * Vec3::up();
            RaycastHit ray;
            ASSERT_TRUE(physics().Raycast(w->transform().position(), -up, &ray,
                                          w->suspensionDistance + w->radius, w->layerMask,
                                          QueryTriggerInteraction::Ignore, body_))
                << c.name;
            EXPECT_LT(Distance(hit.point, ray.point), 0.002f) << c.name;
            EXPECT_LT(Distance(hit.normal, ray.normal), 1e-3f) << c.name;
            EXPECT_EQ(hit.collider.get(), ray.collider.get()) << c.name;
            EXPECT_GT(hit.normal.y, 0.99f) << c.name;  // facing up, toward the wheel
        }
    }
}

// One step from a state set up by hand: the cart moving at `velocity`, each
// wheel turning at `rimSpeed` (held there by a heavy drivetrain, or locked by
// its brake), and what the wheel reports as its slips.
TEST_F(WheelTest, SlipRatioAndSlipAngleOnKnownStates) {
    struct Case {
        const char* name;
        Vec3 velocity;   // m/s, the cart faces +z
        float rimSpeed;  // m/s, radius times spin
        bool locked;
        float slipRatio, slipAngle;
    };
    const Case cases[] = {
        {"rolling", {0, 0, 10}, 10, false, 0, 0},
        {"spinning", {0, 0, 10}, 13, false, 0.3f, 0},
        {"braking", {0, 0, 10}, 8, false, -0.2f, 0},
        {"locked", {0, 0, 10}, 0, true, -1, 0},
        {"sliding sideways", {3, 0, 10}, 10, false, 0, std::atan(0.3f)},
        {"reversing", {0, 0, -5}, -5, false, 0, 0},
        {"locked reversing", {0, 0, -5}, 0, true, 1, 0},
        // Below 1 m/s slips are measured against 1 m/s, so a car at rest stays calm.
        {"creeping", {0, 0, 0.5f}, 1, false, 0.5f, 0},
    };
    BuildCart();
    RunSeconds(1);
    for (const Case& c : cases) {
        for (auto* w : wheels_) {
            w->drivetrainInertia = c.locked ? 0.0f : 1e6f;
            w->brakeTorque = c.locked ? 1e6f : 0.0f;
            w->setAngularVelocity(c.rimSpeed / w->radius);
        }
        body_->setVelocity(c.velocity);
        body_->setAngularVelocity({});
        Frame();
        WheelHit hit;
        ASSERT_TRUE(wheels_[2]->GetGroundHit(hit)) << c.name;
        EXPECT_NEAR(hit.forwardSlip, c.slipRatio, 0.02f) << c.name;
        EXPECT_NEAR(hit.sidewaysSlip, c.slipAngle, 0.01f) << c.name;
    }
}

TEST_F(WheelTest, WheelsSpinWithTheGroundAndLockUnderTheBrake) {
    BuildCart();
    RunSeconds(1);
    body_->setVelocity({0, 0, 8});
    RunSeconds(0.2f);
    // A free wheel soon rolls at the ground's speed.
    float v = body_->velocity().z;
    for (auto* w : wheels_) EXPECT_NEAR(w->angularVelocity() * w->radius, v, 0.05f * v);
    SetMotor(0, 1e5f);
    Frame();
    for (auto* w : wheels_) EXPECT_EQ(w->rpm(), 0.0f);
    WheelHit hit;
    ASSERT_TRUE(wheels_[0]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardForce, -1000.0f);  // a locked tyre slides and drags
    RunSeconds(3);
    EXPECT_LT(body_->velocity().length(), 0.05f);
}
