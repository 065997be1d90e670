/*
 * Drops a ball under physics, runs time backwards and then forwards again, and checks that the
 * body climbs back up its path and resumes falling with the speed it had there. The manager's
 * Time_Scale sets the direction, the recorder's history holds pose and velocity, and the rigidbody
 * is kinematic while time runs backwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rewind/RigidbodyRewindBody.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/rewind/TimeRewindRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;

class RigidbodyRewindTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        world().AddSystem<engine::PhysicsWorld>();
        engine::RegisterRigidbodyRewind();
        manager =
            engine::GameObject::Create("TimeRewind")->AddComponent<engine::TimeRewindManager>();
        auto* ball = engine::GameObject::Create("ball");
        // High enough to keep falling throughout, with nothing placed below it.
        ball->transform().setPosition({0, 100, 0});
        ball->AddComponent<engine::SphereCollider>();
        body = ball->AddComponent<engine::Rigidbody>();
        recorder = ball->AddComponent<engine::TimeRewindRecorder>();
    }
    void TearDown() override {
        // The binder and the instance are static and would otherwise carry over into the next
        // test.
        engine::TimeRewindRecorder::SetBodyBinder(nullptr);
        engine::TimeRewindManager::instance = nullptr;
        TestWorld::TearDown();
    }
    engine::TimeRewindManager* manager = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::TimeRewindRecorder* recorder = nullptr;
};

TEST_F(RigidbodyRewindTest, AFallingBodyRisesBackAndFallsOnFromThere) {
    RunFrames(30);
    float lowest = body->transform().position().y;
    Vec3 fallingAt = body->velocity();
    ASSERT_LT(fallingAt.y, -1);
    // Frames are taken before each step moves the body: pose and speed of the same moment.
    EXPECT_LT(recorder->history().Newest().velocity.y, -1);

    manager->Time_Scale = -1;
    RunFrames(10);
    EXPECT_GT(body->transform().position().y, lowest + 0.5f);
    EXPECT_TRUE(body->isKinematic);
    // Read before time runs forward again, as this is the state the body should resume from.
    Vec3 restored = recorder->history().Newest().velocity;

    manager->Time_Scale = 1;
    Frame();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_LT(body->velocity().y, 0);  // falling on, not starting from rest
    // The margin allows for the speed gravity adds in the one frame since.
    EXPECT_NEAR(body->velocity().y, restored.y, 1.0f);
}

}  // namespace
