// The motorbike and the quad as the drive's builders make them, on flat ground
// in the real physics: taking one from its stop, the motorbike holding itself
// up while ridden, the rider thrown off as a ragdoll by a wall or off a ramp and
// coming to rest in one piece on the ground, the upright
// reset of one left on its roof, and the sensor's rest after a recovery.
#include <gtest/gtest.h>

#include "content/scenes/BikeScreens.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeRider.h"
#include "game/vehicles/BikeStation.h"
#include "game/vehicles/CrashChecker.h"
#include "game/vehicles/RiderRagdoll.h"
#include "game/vehicles/VehicleResset.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class TwoWheelerTest : public DriveFixture {
protected:
    scenes::BikeStop stop;

    // What lies ahead of the stop: a wall across the way 30 m ahead; a basin 12 m
    // ahead; or a ramp 35 m ahead that sends the vehicle flying at a wall.
    enum class Course { Wall, Water, Ramp };
    static GameObject* Block(const char* name, Vec3 at, Vec3 size, float pitch = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPositionAndRotation(at, engine::Quat::Euler(pitch, 0, 0));
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    // The stop 8 m right of the car, facing +z.
    void BuildWithStop(bool motorbike, Course course = Course::Wall) {
        BuildScene([course] {
            switch (course) {
                case Course::Wall:
                    Block("Wall", {8, 2, 30}, {20, 4, 1});
                    break;
                case Course::Water:
                    AddWater({8, -0.5f, 16}, {12, 3, 6}, {{0, 0, 16}});
                    break;
                case Course::Ramp:
                    // 6 m up at 17 degrees, its lip 1.8 m high at z = 41; the wall 7 m on.
                    Block("Ramp", {8, 0.4f, 38.2f}, {4, 0.4f, 6.2f}, -17);
                    Block("Wall", {8, 3, 48}, {20, 6, 1});
                    break;
            }
        });
        stop = scenes::BuildBikeStop(drive, motorbike, {8, 0, 0}, 0);
        RunFrames(10);
    }
    BikeController& Vehicle() { return *stop.controller; }
    BikeStation& Station() { return *stop.station; }
    CrashChecker& Crash() { return *Station().crash; }
    engine::Rigidbody& Body() { return *Vehicle().rigid(); }
    float Upright() { return engine::Dot(Vehicle().transform().up(), Vec3::up()); }
    bool RiderOn() { return Station().rider->enabled() && !Station().ragdoll->ragdollOn(); }

    void GetOn() {
        std::string button = "enter" + stop.vehicle->name();
        ASSERT_TRUE(Tap(button.c_str()));
        Frame();
        ASSERT_TRUE(Station().riding);
    }
    // The vehicle lying still on its roof, 3 m back from where it is.
    void OntoItsRoof() {
        Vec3 at = Vehicle().transform().position();
        Body().setPosition({at.x, 1.2f, at.z - 3});
        Body().setRotation(engine::Quat::Euler(0, 0, 180));
        Body().setVelocity({});
        Body().setAngularVelocity({});
    }
    // The upright check's 3 s counted from now.
    void RestartTheUprightCheck() {
        auto& reset = *stop.vehicle->GetComponent<VehicleResset>();
        reset.setEnabled(false);
        reset.setEnabled(true);
    }
    // Full gas at the wall until the rider comes off (at most `seconds`).
    void RideIntoTheWall(float seconds = 8) {
        input->KeyDown("up");
        for (int i = 0; i < int(seconds / kFrame) && RiderOn(); ++i) Frame();
        input->KeyUp("up");
        ASSERT_FALSE(RiderOn()) << "the wall did not throw the rider";
    }
};

}  // namespace

TEST_F(TwoWheelerTest, TheMotorbikeTakenFromItsStopHoldsItselfUpAndTheCarKeysRideIt) {
    BuildWithStop(true);
    EXPECT_TRUE(Shown("enterMotorbike")) << "the button shows near the motorbike";
    GetOn();
    EXPECT_TRUE(Shown("MotorbikeCamera"));
    EXPECT_FALSE(Shown("CarCamera"));
    EXPECT_FALSE(spawner->currentCar->canControl) << "the car stands while the motorbike goes";
    Vec3 from = Vehicle().transform().position();
    input->KeyDown("up");
    RunSeconds(1.5f);
    input->KeyDown("right");
    RunSeconds(1.0f);
    input->KeyUp("right");
    input->KeyUp("up");
    RunSeconds(0.5f);
    Vec3 moved = Vehicle().transform().position() - from;
    EXPECT_GT(moved.z, 5) << "the gas key rides it along its nose";
    EXPECT_GT(moved.x, 0.3f) << "right turns it right";
    EXPECT_GT(Upright(), 0.85f) << "it fell over while ridden";
    EXPECT_TRUE(RiderOn());
}

TEST_F(TwoWheelerTest, AWallThrowsTheRiderOffAsARagdollMovingOnWithTheMotorbike) {
    BuildWithStop(true);
    GetOn();
    input->KeyDown("up");
    for (int i = 0; i < 400 && RiderOn(); ++i) {
        Frame();
        if (!RiderOn()) break;
    }
    input->KeyUp("up");
    ASSERT_FALSE(RiderOn()) << "the wall did not throw the rider";
    EXPECT_FALSE(Vehicle().canControl);
    EXPECT_FALSE(Crash().isActive);
    EXPECT_FALSE(Station().rider->seated->activeSelf()) << "the seated rider still shows";
    GameObject* pelvis = Station().ragdoll->parts[0].get();
    ASSERT_TRUE(pelvis->activeInHierarchy());
    EXPECT_EQ(pelvis->transform().parent(), nullptr)
        << "the ragdoll still rides with the motorbike";
    // The thrown rider flies on toward the wall, with its parts held together.
    auto* pelvisBody = pelvis->GetComponent<engine::Rigidbody>();
    EXPECT_GT(pelvisBody->velocity().z, 1);
    RunSeconds(2);
    for (const auto& part : Station().ragdoll->parts)
        EXPECT_LT(engine::Distance(part->transform().position(), pelvis->transform().position()),
                  1.3f)
            << part->name() << " came apart from the rest of the rider";
    // Without its rider the motorbike keeps no balance and no control.
    input->KeyDown("up");
    RunSeconds(0.5f);
    input->KeyUp("up");
    EXPECT_EQ(Vehicle().gasInput, 0);
}

TEST_F(TwoWheelerTest, AQuadOnItsRoofStaysUncontrolledUntilTheUprightResetPutsItBack) {
    BuildWithStop(false);
    GetOn();
    RunSeconds(3.5f);  // an upright pose taken by the reset's check, here at the stop
    RideIntoTheWall();
    // Over onto its roof, where the crash left it.
    OntoItsRoof();
    // The check, counted from here, sees it 3 s on, confirms 2 s later and puts it back
    // on its wheels; till then (past the rider's own 3 s wait) nobody gets back on.
    RestartTheUprightCheck();
    const float step = kFrame * engine::Time::timeScale();  // game seconds a frame
    for (int i = 0; i < int(4.9f / step); ++i) {
        Frame();
        ASSERT_LT(Upright(), 0.2f) << "put back after " << i * step << " s, not 5 s";
        ASSERT_FALSE(RiderOn()) << "the rider got back on a quad on its roof";
        ASSERT_FALSE(Vehicle().canControl);
    }
    RunFrames(int(0.3f / step));
    ASSERT_GT(Upright(), 0.9f) << "no upright reset after a check and its confirmation";
    RunFrames(5);
    EXPECT_TRUE(RiderOn());
    EXPECT_TRUE(Vehicle().canControl);
}

TEST_F(TwoWheelerTest, OneLeftLyingAfterACrashIsPutBackOnItsWheelsWithNobodyOnIt) {
    BuildWithStop(false);
    GetOn();
    RideIntoTheWall();
    ASSERT_TRUE(Tap("leaveQuad"));
    Frame();
    ASSERT_FALSE(Station().riding);
    OntoItsRoof();
    RestartTheUprightCheck();
    RunSeconds(8);
    EXPECT_GT(Upright(), 0.9f) << "left on its roof";
    EXPECT_FALSE(Station().rider->enabled()) << "a rider sits on the empty quad";
    EXPECT_FALSE(Crash().checker->enabled()) << "the empty quad's crash sensor is on";
    EXPECT_FALSE(Crash().isActive);
    EXPECT_FALSE(Vehicle().canControl);
}

TEST_F(TwoWheelerTest, AHitWithinThreeSecondsOfRecoveringDoesNotThrowTheRiderAgain) {
    BuildWithStop(false);
    GetOn();
    RideIntoTheWall();
    // The quad stays on its wheels: the rider is back on after 3 s.
    for (int i = 0; i < int(4 / kFrame) && !RiderOn(); ++i) Frame();
    ASSERT_TRUE(RiderOn());
    ASSERT_FALSE(Crash().isActive);
    // Straight back into the wall.
    Vec3 at = Vehicle().transform().position();
    Body().setPosition({at.x, at.y, 26});
    Body().setVelocity({0, 0, 6});
    RunSeconds(1);
    EXPECT_TRUE(RiderOn()) << "thrown again within 3 s of getting back on";
    RunSeconds(2.5f);
    ASSERT_TRUE(Crash().isActive) << "3 s on the sensor is live again";
    RideIntoTheWall(2);
}

TEST_F(TwoWheelerTest, OneRiddenIntoTheWaterStopsAndGoesBackToItsStandWhenLeft) {
    BuildWithStop(true, Course::Water);
    GetOn();
    input->KeyDown("up");
    for (int i = 0; i < int(6 / kFrame) && Vehicle().enabled(); ++i) Frame();
    input->KeyUp("up");
    ASSERT_FALSE(Vehicle().enabled()) << "the motorbike drove on in the water";
    EXPECT_FALSE(pause->waterLoading) << "a two-wheeler is no car to drown";
    ASSERT_TRUE(Tap("leaveMotorbike"));
    Frame();
    EXPECT_FALSE(Station().riding);
    EXPECT_TRUE(Shown("CarCamera"));
    EXPECT_TRUE(spawner->currentCar->canControl);
    EXPECT_LT(engine::Distance(Vehicle().transform().position(), {8, 0, 0}), 1.0f)
        << "the motorbike stays in the water";
    EXPECT_TRUE(Vehicle().enabled());
    // The car put down beside it is in the water too: it comes out at the exit point.
    for (int i = 0; i < 200 && !pause->waterLoading; ++i) Frame();
    for (int i = 0; i < 300 && pause->waterLoading; ++i) Frame();
    EXPECT_LT(engine::Distance(spawner->currentCar->transform().position(), {0, 0, 16}), 0.5f);
    // Ready for the next ride, and into the water it stops again.
    StopBody(spawner->currentCar->gameObject());
    spawner->currentCar->transform().setPosition({4, 0.6f, -2});
    RunFrames(5);
    GetOn();
    input->KeyDown("up");
    for (int i = 0; i < int(6 / kFrame) && Vehicle().enabled(); ++i) Frame();
    input->KeyUp("up");
    EXPECT_FALSE(Vehicle().enabled());
}

TEST_F(TwoWheelerTest, ARiderThrownOffAtSpeedComesToRestInOnePieceOnTheGround) {
    struct Case {
        const char* what;
        bool motorbike;
        Course course;
        float thrownAt;  // m/s, at least
    };
    const Case cases[] = {
        {"a motorbike into a wall", true, Course::Wall, 12},
        {"a quad into a wall", false, Course::Wall, 12},
        {"a quad off a ramp", false, Course::Ramp, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWithStop(c.motorbike, c.course);
        GetOn();
        RideIntoTheWall(10);
        RiderRagdoll& ragdoll = *Station().ragdoll;
        float thrown = 0;
        for (const auto& part : ragdoll.parts)
            thrown = std::max(thrown, part->GetComponent<engine::Rigidbody>()->velocity().length());
        EXPECT_GT(thrown, c.thrownAt) << "not thrown at speed";
        // He lies until the vehicle has been upright again for a while: look at him
        // 3 s on, or in his last frame on the ground if the rider is back on sooner.
        struct Part {
            float lowest, speed;
        };
        std::vector<Part> last;
        float gap = 0, seconds = 0;
        const float step = kFrame * engine::Time::timeScale();
        for (; seconds < 3 && ragdoll.ragdollOn(); seconds += step) {
            last.clear();
            for (const auto& part : ragdoll.parts) {
                auto* capsule = part->GetComponent<engine::CapsuleCollider>();
                Vec3 axis = part->transform().up() * (capsule->height / 2 - capsule->radius);
                float y = part->transform().position().y;
                last.push_back({std::min(y + axis.y, y - axis.y) - capsule->radius,
                                part->GetComponent<engine::Rigidbody>()->velocity().length()});
            }
            gap = 0;
            for (const auto& joint : ragdoll.joints) gap = std::max(gap, joint->separation());
            Frame();
        }
        EXPECT_GT(seconds, 2) << "back on the seat too soon to look at";
        for (std::size_t i = 0; i < last.size(); ++i) {
            const std::string& name = ragdoll.parts[i]->name();
            EXPECT_GT(last[i].lowest, -0.03f) << name << " lies in the ground";
            EXPECT_LT(last[i].speed, 0.1f) << name << " is not at rest";
        }
        EXPECT_LT(gap, 0.03f) << "a joint is open";
        TearDown();
        SetUp();
    }
}
