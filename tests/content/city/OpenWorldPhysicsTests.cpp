#include <gtest/gtest.h>

#include "content/city/CityLevel.h"
#include "content/city/OpenWorldScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class OpenWorldPhysicsTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        world().AddSystem<engine::PhysicsWorld>();
        world().RegisterScene(2, "OpenWorld", city::BuildOpenWorld);
        world().LoadScene(2);
        Frame();
    }
};

TEST_F(OpenWorldPhysicsTest, RoadsRampsBarriersAndWaterCollide) {
    const city::LevelData& level = city::CityLevel();
    for (const char* name : {"Roads", "Ground", "Buildings0", "TestRamp"})
        EXPECT_NE(GameObject::Find(name)->GetComponent<engine::MeshCollider>(), nullptr) << name;
    for (GameObject* water : GameObject::FindGameObjectsWithTag("Water")) {
        auto* box = water->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
    }
    EXPECT_NE(GameObject::Find("map1_0")->GetComponent<engine::BoxCollider>(), nullptr);

    engine::RaycastHit hit;
    Vec3 spawn = level.spawnPoses[0].position;
    ASSERT_TRUE(engine::Physics::Raycast(spawn + Vec3{0, 10, 0}, Vec3::down(), hit, 50));
    EXPECT_NEAR(hit.point.y, spawn.y, 0.05f);
    // The test ramp lifts what drives up it.
    const city::RampData& ramp = level.ramps.back();
    ASSERT_EQ(ramp.name, "TestRamp");
    ASSERT_TRUE(
        engine::Physics::Raycast(ramp.pose.position + Vec3{0, 10, 0}, Vec3::down(), hit, 50));
    EXPECT_NEAR(hit.point.y, ramp.height / 2, 0.1f);
}

TEST_F(OpenWorldPhysicsTest, ABallDroppedAtASpawnPointRestsOnTheRoad) {
    Vec3 spawn = city::CityLevel().spawnPoses[2].position;
    auto* ball = GameObject::Create("ball");
    ball->transform().setPosition(spawn + Vec3{0, 3, 0});
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
    RunFrames(150);
    EXPECT_NEAR(ball->transform().position().y, spawn.y + 0.5f, 0.1f);
}

}  // namespace
