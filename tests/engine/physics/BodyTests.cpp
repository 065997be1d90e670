/*
 * Steps small physics scenes and checks where bodies end up, how fast they move and what rays hit.
 * Scenes come from helpers such as Ground() and BodySphere() or are put together from game objects
 * and components, then run by frames or seconds with steps of 0.02 s. Forces and moved transforms
 * show after the next step, while switching an object off or on is seen at once. Gravity, ignored
 * layers and the time scale are set through static calls.
 */
#include <gtest/gtest.h>

#include "engine/core/MeshFilter.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

using namespace engine;

class BodyTest : public testing_support::PhysicsTestWorld {};

TEST_F(BodyTest, BallComesToRestOnTheGround) {
    Ground();
    Rigidbody* ball = BodySphere({0, 3, 0});
    RunSeconds(3);
    // The ground's surface is at y 0, so a ball of radius 0.5 rests with its centre at 0.5.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(ball->velocity().length(), 0.1f);
}

TEST_F(BodyTest, KinematicBodyIgnoresGravityAndPushesWhatItMeets) {
    Ground();
    Rigidbody* pusher = BodySphere({-3, 0.5f, 0});
    pusher->isKinematic = true;
    Rigidbody* box = BodySphere({0, 0.5f, 0});
    // 100 steps of 0.05 m carry the pusher 5 m, from x -3 to 2, straight through the other ball's
    // starting place.
    for (int i = 0; i < 100; ++i) {
        pusher->MovePosition(pusher->position() + Vec3{0.05f, 0, 0});
        Frame();
    }
    EXPECT_NEAR(pusher->position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(pusher->position().x, 2.0f, 1e-3f);
    // Two balls of radius 0.5 touch at 1 m between centres, so the pushed one should be near x 3
    // or beyond; 2.5 leaves some slack.
    EXPECT_GT(box->position().x, 2.5f);
}

TEST_F(BodyTest, IgnoredLayersPassThroughEachOther) {
    Ground(9);
    Rigidbody* ghost = BodySphere({0, 2, 0}, 0.5f, 1.0f, 8);
    // The control: layer 7 is not ignored, so this ball must still land on the same ground.
    Rigidbody* solid = BodySphere({5, 2, 0}, 0.5f, 1.0f, 7);
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, since the setting holds for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    RunSeconds(1.5f);
    EXPECT_LT(ghost->position().y, -2.0f);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, IgnoredColliderPairPassesThrough) {
    GameObject* ground = Ground();
    Rigidbody* ball = BodySphere({0, 2, 0});
    // This exempts just these two colliders and leaves their layers alone.
    Physics::IgnoreCollision(*ground->GetComponent<Collider>(), *ball->GetComponent<Collider>());
    RunSeconds(1.5f);
    EXPECT_LT(ball->position().y, -2.0f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // velocity after one step from rest, pushed with 10 along x
    };
    // With a push of 10 and a mass of 2, Impulse gives 10 / 2 = 5 and VelocityChange ignores the
    // mass and gives 10. Force and Acceleration act over one 0.02 s step, which gives 0.1 and 0.2.
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, 5.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
    };
    Physics::setGravity({0, 0, 0});
    float x = 0;
    for (const Case& c : cases) {
        // Each ball starts 5 m beyond the last. Even the fastest moves 0.2 m a frame, too little
        // to reach its neighbour during the test.
        Rigidbody* rb = BodySphere({x += 5, 10, 0}, 0.5f, c.mass);
        Frame();
        rb->AddForce({10, 0, 0}, c.mode);
        Frame();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST_F(BodyTest, GravityChangesAtRunTimeAndCanBeSwitchedOffPerBody) {
    Rigidbody* floating = BodySphere({0, 10, 0});
    floating->useGravity = false;
    Rigidbody* falling = BodySphere({5, 10, 0});
    // Set after both bodies exist, to show that a new gravity reaches bodies already in the world.
    Physics::setGravity({0, -20, 0});
    RunSeconds(1.0f);
    // One second at 20 m/s² gives 20 m/s. The tolerance of 0.5 leaves room for one step more or
    // less, which is 0.4.
    EXPECT_NEAR(falling->velocity().y, -20.0f, 0.5f);
    EXPECT_NEAR(floating->position().y, 10.0f, 1e-4f);
}

TEST_F(BodyTest, NoStepsAtTimeScaleZero) {
    Rigidbody* ball = BodySphere({0, 10, 0});
    Time::setTimeScale(0);
    // Frames still run at time scale zero, but no physics step comes with them.
    RunFrames(20);
    EXPECT_FLOAT_EQ(ball->position().y, 10.0f);
    Time::setTimeScale(1);
    RunFrames(5);
    EXPECT_LT(ball->position().y, 10.0f);
}

TEST_F(BodyTest, SettingTheTransformTeleportsAndKeepsVelocity) {
    Physics::setGravity({0, 0, 0});
    Rigidbody* ball = BodySphere({0, 0, 0});
    ball->setVelocity({1, 0, 0});
    Frame();
    ball->transform().setPosition({100, 0, 0});
    Frame();
    // The body goes on from its new place with its old velocity: 100 + 1 * 0.02 = 100.02.
    EXPECT_NEAR(ball->position().x, 100.02f, 1e-3f);
    EXPECT_NEAR(ball->velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, RotationConstraintsHoldTheBodyStill) {
    Physics::setGravity({0, 0, 0});
    Rigidbody* ball = BodySphere({0, 0, 0});
    ball->constraints = kFreezeRotation;
    Frame();
    ball->AddTorque({0, 10, 0}, ForceMode::Impulse);
    RunFrames(5);
    EXPECT_NEAR(ball->angularVelocity().length(), 0.0f, 1e-5f);
}

TEST_F(BodyTest, SleepingBodyStaysUntilWokenOrPushed) {
    Rigidbody* ball = BodySphere({0, 10, 0});
    Frame();
    // Put to sleep in mid-air, so that staying in place shows that gravity skips a sleeping body.
    ball->Sleep();
    float asleepAt = ball->position().y;
    RunFrames(10);
    EXPECT_TRUE(ball->IsSleeping());
    EXPECT_FLOAT_EQ(ball->position().y, asleepAt);
    ball->WakeUp();
    RunFrames(10);
    EXPECT_LT(ball->position().y, asleepAt - 0.1f);
}

// Resting bodies are not collided against level geometry while they sleep; once
// something wakes them they must stand on it again, whether it is a box or a mesh.
TEST_F(BodyTest, ABodyAsleepOnLevelGeometryIsHitAwakeAndStaysOnIt) {
    struct Case {
        const char* ground;
        Vec3 at;
        Rigidbody* crate = nullptr;
        Rigidbody* ball = nullptr;
    };
    // The mesh floor reaches 50 m each way from z 300, which keeps the two setups well apart.
    Case cases[] = {{"box", {0, 0, 0}}, {"mesh", {0, 0, 300}}};
    Ground();
    auto quad = std::make_shared<MeshData>();
    quad->positions = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}};
    quad->submeshes = {{0, 1, 2, 0, 2, 3}};
    auto* floor = GameObject::Create("floor");
    floor->transform().setPosition(cases[1].at);
    floor->AddComponent<MeshFilter>()->mesh = quad;
    floor->AddComponent<MeshCollider>();
    for (Case& c : cases) {
        auto* crate = GameObject::Create("crate");
        crate->transform().setPosition(c.at + Vec3{0, 0.5f, 0});
        crate->AddComponent<BoxCollider>();
        c.crate = crate->AddComponent<Rigidbody>();
    }
    RunSeconds(3);
    for (Case& c : cases) {
        SCOPED_TRACE(c.ground);
        // The crate must really be asleep here, or the rest would not test waking at all.
        ASSERT_TRUE(c.crate->IsSleeping());
        // The ball starts 2.5 m away. Less its radius and half the crate that leaves a gap of 1.5
        // m, which takes 0.3 s at 5 m/s, so the hit falls within the 0.5 s run below.
        c.ball = BodySphere(c.at + Vec3{-2.5f, 0.5f, 0}, 0.5f, 2.0f);
    }
    Frame();
    for (Case& c : cases) c.ball->setVelocity({5, 0, 0});
    RunSeconds(0.5f);
    for (Case& c : cases) {
        SCOPED_TRACE(c.ground);
        EXPECT_FALSE(c.crate->IsSleeping());
        EXPECT_GT(c.crate->position().x - c.at.x, 0.3f);
    }
    // Long enough for a crate that had lost its ground to fall well out of the tolerance.
    RunSeconds(4);
    for (Case& c : cases) {
        SCOPED_TRACE(c.ground);
        EXPECT_NEAR(c.crate->position().y, 0.5f, 0.05f);  // on the ground, not through it
    }
}

TEST_F(BodyTest, ChildCollidersMakeOneCompoundBody) {
    Ground();
    auto* car = GameObject::Create("car");
    car->transform().setPosition({0, 3, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    auto* left = GameObject::Create("left", &car->transform());
    left->transform().setLocalPosition({-1, 0, 0});
    left->AddComponent<BoxCollider>();
    auto* right = GameObject::Create("right", &car->transform());
    right->transform().setLocalPosition({1, 0, 0});
    right->AddComponent<BoxCollider>();
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
    // The children have no Rigidbody of their own, so their colliders join the parent's body and
    // only one is counted.
    EXPECT_EQ(physics().bodyCount(), 1u);
    RunSeconds(2);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
    // Equal boxes at x -1 and 1 balance at 0, so the car lands flat and stays upright.
    EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
    EXPECT_NEAR(car->transform().up().y, 1.0f, 1e-3f);
}

TEST_F(BodyTest, DestroyingABodyLeavesItsCollidersAsStaticGeometry) {
    Rigidbody* ball = BodySphere({0, 0.5f, 0});
    Collider* col = ball->GetComponent<Collider>();
    engine::Destroy(ball);
    // The body is gone only after a frame. Its collider belongs to the same game object, which
    // lives on, so col may still be used.
    Frame();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::down(), 10.0f));
}

TEST_F(BodyTest, SwitchingABodyOffTakesItsChildCollidersAlongAndBackOn) {
    auto* car = GameObject::Create("car");
    car->AddComponent<Rigidbody>();
    auto* part = GameObject::Create("part", &car->transform());
    part->AddComponent<BoxCollider>();
    car->SetActive(false);
    // No frame runs in between: the child's collider leaves the simulation as soon as its parent
    // is switched off, and rays miss it.
    EXPECT_EQ(physics().colliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::down(), 10.0f));
    car->SetActive(true);
    EXPECT_EQ(physics().colliderCount(), 1u);
    // Switching back on must join the collider to the parent's body again, not leave it as static
    // geometry.
    EXPECT_EQ(part->GetComponent<Collider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
}

TEST_F(BodyTest, BodyWithoutCollisionDetectionFallsThroughAndIsNotHit) {
    Ground();
    Rigidbody* ball = BodySphere({0, 0.5f, 0});
    RunFrames(5);
    ball->detectCollisions = false;
    RunSeconds(1);
    EXPECT_LT(ball->position().y, -1.0f);
    // The ray is aimed at the ball's own height as it falls, so a miss means the ball is hidden
    // from rays, not that the ray went astray.
    EXPECT_FALSE(Physics::Raycast({0, ball->position().y, -5}, Vec3::forward(), 10.0f));
}

TEST_F(BodyTest, MeshColliderFromTheObjectsMeshIsSolidLevelGeometry) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    // Only four vertices exist, so indices 7 to 9 must be left out without spoiling the two good
    // triangles.
    mesh->submeshes = {{0, 1, 2, 0, 2, 3, 7, 8, 9}};  // the last triangle is out of range
    auto* floor = GameObject::Create("floor");
    floor->transform().setPosition({0, 1, 0});
    floor->AddComponent<MeshFilter>()->mesh = mesh;
    floor->AddComponent<MeshCollider>();
    Rigidbody* ball = BodySphere({2, 4, 2});
    RunSeconds(2);
    // The floor object stands at y 1 and the ball's radius is 0.5, so its centre rests at 1.5.
    EXPECT_NEAR(ball->position().y, 1.5f, 0.05f);
    RaycastHit hit;
    // Cast at x 5, z -5, well clear of the ball at x 2, z 2, so that the first thing hit is the
    // floor.
    ASSERT_TRUE(Physics::Raycast({5, 5, -5}, Vec3::down(), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_EQ(&hit.collider->gameObject(), floor);
}

TEST_F(BodyTest, MeshColliderWithoutAMeshIsHarmless) {
    // The object has no MeshFilter either, so there is no shape to build, and the ball nearby must
    // fall as usual.
    GameObject::Create("empty")->AddComponent<MeshCollider>();
    Rigidbody* ball = BodySphere({0, 1, 0});
    RunFrames(10);
    EXPECT_LT(ball->position().y, 1.0f);
}
