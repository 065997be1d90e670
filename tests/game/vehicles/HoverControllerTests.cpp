// The hover car as the game builds it, on flat ground in the real physics:
// its input smoothing, jump phases, ground test and lift, air control and
// reverse steering.
#include <gtest/gtest.h>

#include <cmath>

#include "content/vehicles/HoverCar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/HoverControllButtons.h"
#include "game/vehicles/HoverController.h"
#include "tests/support/TestWorld.h"

using engine::Vec3;

namespace {

// Shared fixture for the hover car tests. Build creates the car and fills hover and body, so the
// other helpers work only after it. Both pointers refer to the latest car and are stale once that
// car is destroyed, until Build runs again.
class HoverTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        world().AddSystem<engine::PhysicsWorld>();
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
            b.size = {400, 1, 400};
        });
    }

    HoverController& Build(Vec3 at = {}) {
        hover = content::BuildHoverCar(at, 0).controller;
        body = hover->hoverBody.get();
        // One frame runs before the car is handed out, so tests start with a car that has already
        // been updated once.
        Frame();
        return *hover;
    }
    // Holds the car still in the air with its middle `height` m above the ground.
    void HoldAt(float height) {
        body->useGravity = false;
        body->setPosition({0, height, 0});
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    // Measures straight down from the first probe only and gives -1 when nothing lies within 50 m.
    float ProbeClearance() const {
        engine::RaycastHit hit;
        auto& probe = hover->RaycastHelpers[0]->transform();
        return engine::Physics::Raycast(probe.position(), Vec3::down(), hit, 50) ? hit.distance
                                                                                 : -1;
    }

    HoverController* hover = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(HoverTest, LeftAloneItFloatsBelowItsHoverHeightAndStaysLevel) {
    Build({0, 0, 0});
    RunSeconds(4);
    float clearance = ProbeClearance();
    EXPECT_GT(clearance, 0.5f);
    // The car comes to rest where lift balances its weight, which is below the full hover height
    // rather than at it.
    EXPECT_LT(clearance, hover->HeightFromGround);
    EXPECT_NEAR(body->velocity().y, 0, 0.05f) << "settled, not bouncing";
    EXPECT_GT(hover->transform().up().y, 0.99f);
}

TEST_F(HoverTest, DriveAndSteeringSlotsEaseInButLettingGoStopsAtOnce) {
    struct Case {
        const char* what;
        float a, b;  // the two slots of one axis
        bool stopsAtOnce;
    };
    // The second case separates a zero sum from released slots: 1 and -1 also add up to 0, yet the
    // axis must ease there instead of stopping at once.
    const Case cases[] = {
        {"both slots released", 0, 0, true},
        {"two slots that cancel", 1, -1, false},
        {"one slot held", 1, 0, false},
    };
    Build();
    for (bool steering : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (steering ? " (steering)" : " (drive)"));
            float& axis = steering ? hover->xx : hover->yy;
            int first = steering ? 2 : 0;
            hover->ctrl = {};
            // Starting at 0.5 puts the axis equally far from both targets, 0 and 1, so the same
            // bound of 0.5 shows movement toward either.
            axis = 0.5f;
            hover->ctrl[first] = c.a;
            hover->ctrl[first + 1] = c.b;
            Frame();
            float target = c.a + c.b;
            if (c.stopsAtOnce) {
                EXPECT_EQ(axis, 0);
            } else {
                EXPECT_NE(axis, 0.5f);
                EXPECT_LT(std::fabs(axis - target), 0.5f) << "it moves toward the sum";
                EXPECT_GT(std::fabs(axis - target), 0) << "but does not jump there";
            }
        }
    }
}

TEST_F(HoverTest, AJumpRequestDuringTheRaisedPhaseOrTheCoolDownIsIgnored) {
    HoverController& h = Build();
    h.jump();
    EXPECT_TRUE(h.jumping);
    EXPECT_EQ(h.HeightFromGround, h.jumpHeight);
    RunSeconds(h.jumpwait * 0.5f);
    h.jump();  // raised phase
    // The end of the first raise falls inside this wait, with 0.06 s to spare. Had the request at
    // half time restarted the raise, the height would still be jumpHeight here.
    RunSeconds(h.jumpwait * 0.5f + 0.06f);
    EXPECT_EQ(h.HeightFromGround, h.normHeight) << "the second request did not start a new raise";
    EXPECT_TRUE(h.jumping) << "cool-down";
    h.jump();  // cool-down
    Frame();
    EXPECT_EQ(h.HeightFromGround, h.normHeight);
    RunSeconds(h.waitAfterJump + 0.06f);
    EXPECT_FALSE(h.jumping);
    h.jump();
    EXPECT_EQ(h.HeightFromGround, h.jumpHeight) << "ready again";
}

TEST_F(HoverTest, AJumpThrowsTheCarUp) {
    HoverController& h = Build();
    RunSeconds(3);
    float rest = ProbeClearance(), highest = rest;
    h.jump();
    for (int i = 0; i < 100; ++i) {
        Frame();
        // A probe that finds no ground returns -1, which cannot raise the maximum.
        highest = std::max(highest, ProbeClearance());
    }
    EXPECT_GT(highest, rest + 1.5f);
}

TEST_F(HoverTest, GroundedReachesFurtherThanTheLift) {
    struct Case {
        float height;  // of the car's middle above the ground
        bool grounded, lifts;
    };
    // The probes sit 0.4 m under the middle; hover height 2 m, ground test 4 m.
    const Case cases[] = {{1.2f, true, true}, {3.2f, true, false}, {5.5f, false, false}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        HoldAt(c.height);
        Frame();
        Frame();
        EXPECT_EQ(hover->grounded, c.grounded);
        // With gravity off and the speed zeroed by HoldAt, upward speed can only come from the
        // lift.
        EXPECT_EQ(body->velocity().y > 0.01f, c.lifts);
        EXPECT_FLOAT_EQ(body->drag, c.grounded ? hover->drag1 : hover->drag2);
    }
}

TEST_F(HoverTest, WithAirControlBlockedOnlyTheTurningTorqueActsInTheAir) {
    HoverController& h = Build();
    // Righting is switched off so that it cannot add a torque of its own to the turning measured
    // below.
    h.canrighting = false;
    for (bool blocked : {true, false}) {
        SCOPED_TRACE(blocked);
        h.BlockAirControl = blocked;
        HoldAt(20);
        // Slot 0 asks for drive and slot 2 for steering, both at full. At 20 m the car is far
        // beyond the 4 m ground test.
        h.ctrl = {1, 0, 1, 0};
        RunFrames(10);
        // The car turns while it is pushed and keeps its heading into the second round, so speed
        // is measured along its own forward direction, not a world axis.
        float forward = engine::Dot(body->velocity(), hover->transform().forward());
        EXPECT_FALSE(h.grounded);
        EXPECT_EQ(forward > 0.1f, !blocked);
        EXPECT_GT(std::fabs(body->angularVelocity().y), 0.05f);
    }
}

TEST_F(HoverTest, DrivingBackwardsTheSameSteeringTurnsTheOtherWay) {
    float yawRate[2];
    for (int reverse : {0, 1}) {
        // The frame after the request lets the old car go before the next is built. In the first
        // round there is no car yet, so hover is null.
        if (hover) engine::Destroy(&hover->gameObject());
        Frame();
        Build({reverse * 50.0f, 0, 0});
        RunSeconds(2);
        hover->ctrl = {};
        // Forward uses slot 0 with 1 and reverse uses slot 1 with -1, while steering slot 2 stays
        // at 1 in both rounds.
        hover->ctrl[reverse ? 1 : 0] = reverse ? -1.0f : 1.0f;
        hover->ctrl[2] = 1;
        RunSeconds(0.5f);
        yawRate[reverse] = body->angularVelocity().y;
    }
    // The first rate must be clearly non-zero, so the sign comparison below does not rest on
    // noise. A negative product means the two rates have opposite signs.
    EXPECT_GT(std::fabs(yawRate[0]), 0.1f);
    EXPECT_LT(yawRate[0] * yawRate[1], 0) << yawRate[0] << " and " << yawRate[1];
}

TEST_F(HoverTest, ButtonsWriteTheirSlotAndIgnoreOneThatDoesNotExist) {
    HoverController& h = Build();
    auto* go = engine::GameObject::Create("Button");
    auto* button = go->AddComponent<HoverControllButtons>();
    button->hovercar = &h;
    button->id = 3;
    button->value = -1;
    button->on();
    EXPECT_EQ(h.ctrl[3], -1);
    // Letting go writes 0 to the same slot. That also leaves all four slots at zero, so the last
    // comparison shows whether id 7 wrote anywhere.
    button->off();
    EXPECT_EQ(h.ctrl[3], 0);
    button->id = 7;
    button->on();  // a slot the car does not have
    EXPECT_EQ(h.ctrl, (std::array<float, 4>{}));
}

}  // namespace
