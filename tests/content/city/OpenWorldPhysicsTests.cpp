/*
 * Loads the open world with physics running and checks that its geometry holds up in play.
 * Raycasts compare the solid ground with the heights in the level data, and balls test what
 * resting and moving bodies do. SetUp builds the whole city again for each test, so a prop knocked
 * over in one is standing in the next.
 */
#include <gtest/gtest.h>

#include "content/city/CityGeometry.h"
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
        // Physics is added before the scene loads, and one frame runs before a test asks anything
        // of it.
        world().AddSystem<engine::PhysicsWorld>();
        world().RegisterScene(2, "OpenWorld", city::BuildOpenWorld);
        world().LoadScene(2);
        Frame();
    }
    const city::LevelData& level() const { return city::CityLevel(); }

    GameObject* Ball(Vec3 at, float radius = 0.5f, float mass = 1) {
        auto* ball = GameObject::Create("ball");
        ball->transform().setPosition(at);
        ball->AddComponent<engine::SphereCollider>()->radius = radius;
        ball->AddComponent<engine::Rigidbody>()->mass = mass;
        return ball;
    }
    // The nearest loose prop whose name starts with `prefix` ("StreetLight", "Sign").
    GameObject* Nearest(const std::string& prefix, Vec3 to) {
        GameObject* best = nullptr;
        // A search from position 0 that must also match at 0 is a starts-with test. The result is
        // null when no name matches, so callers check it first.
        for (GameObject* go : world().AllObjects())
            if (go->name().rfind(prefix, 0) == 0 &&
                (!best || Distance(go->transform().position(), to) <
                              Distance(best->transform().position(), to)))
                best = go;
        return best;
    }
};

TEST_F(OpenWorldPhysicsTest, RoadsRampsBarriersAndWaterCollide) {
    const engine::Transform& chunks = GameObject::Find("City/Chunks")->transform();
    // Counts the chunks with a mesh collider; not each chunk has to have one.
    int solid = 0;
    for (int i = 0; i < chunks.childCount(); ++i)
        solid += chunks.GetChild(i)->gameObject().GetComponent<engine::MeshCollider>() != nullptr;
    EXPECT_GT(solid, 100);
    for (GameObject* water : GameObject::FindGameObjectsWithTag("Water")) {
        auto* box = water->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // A trigger reports what enters it without pushing back, so a car can sink into the water.
        EXPECT_TRUE(box->isTrigger);
    }
    EXPECT_NE(GameObject::Find("map1_0")->GetComponent<engine::BoxCollider>(), nullptr);

    engine::RaycastHit hit;
    for (const city::Pose& spawn : level().spawnPoses) {
        // The ray starts 10 m above the spawn point, so a surface lying slightly too high is hit
        // as well as one too low.
        ASSERT_TRUE(
            engine::Physics::Raycast(spawn.position + Vec3{0, 10, 0}, Vec3::down(), hit, 50));
        EXPECT_NEAR(hit.point.y, spawn.position.y, 0.05f);
    }
    // Ramps lift what drives up them, and their landings are solid ground.
    for (const city::RampData& ramp : level().ramps) {
        ASSERT_TRUE(
            engine::Physics::Raycast(ramp.pose.position + Vec3{0, 10, 0}, Vec3::down(), hit, 50))
            << ramp.name;
        // The pose marks the middle of the ramp, so the height there is the one at half its
        // length.
        EXPECT_NEAR(hit.point.y,
                    ramp.pose.position.y + city::RampSurfaceHeight(ramp, ramp.length / 2), 0.1f)
            << ramp.name;
        ASSERT_TRUE(
            engine::Physics::Raycast(ramp.landing.center + Vec3{0, 10, 0}, Vec3::down(), hit, 50))
            << ramp.name;
        // The landing lies level with the foot of the ramp, not with its top.
        EXPECT_NEAR(hit.point.y, ramp.pose.position.y, 0.3f) << ramp.name;
    }
}

TEST_F(OpenWorldPhysicsTest, ABallDroppedAtASpawnPointRestsOnTheRoad) {
    Vec3 spawn = level().spawnPoses[2].position;  // on the waterfront road
    GameObject* ball = Ball(spawn + Vec3{0, 3, 0});
    RunFrames(150);
    // At rest the centre of the ball is one radius, 0.5 m, above the road.
    EXPECT_NEAR(ball->transform().position().y, spawn.y + 0.5f, 0.1f);
}

TEST_F(OpenWorldPhysicsTest, StreetLightsAndSignsStandStillUntilSomethingKnocksThemOver) {
    for (const char* kind : {"StreetLight", "Sign"}) {
        SCOPED_TRACE(kind);
        GameObject* prop = Nearest(kind, level().spawnPoses[0].position);
        ASSERT_NE(prop, nullptr);
        const Vec3 standing = prop->transform().position();
        // First the prop is left alone: it must neither sink nor tip by itself, or the knock below
        // would prove nothing.
        RunFrames(60);
        EXPECT_LT(Distance(prop->transform().position(), standing), 0.01f);
        // The dot product of two unit vectors is the cosine of the tilt; 0.999 allows about 2.6
        // degrees.
        EXPECT_GT(Dot(prop->transform().up(), Vec3::up()), 0.999f);
        // A heavy ball thrown at it from the side it faces, a metre up.
        Vec3 front = prop->transform().forward();
        GameObject* ball = Ball(standing + front * 6 + Vec3{0, 1.2f, 0}, 0.6f, 900);
        // Starting 6 m away at 15 m/s, the ball needs at most about 0.4 s to reach the prop.
        ball->GetComponent<engine::Rigidbody>()->setVelocity(front * -15);
        RunFrames(90);
        // 0.8 means a tilt of more than about 37 degrees.
        EXPECT_LT(Dot(prop->transform().up(), Vec3::up()), 0.8f) << "it still stands";
        // Removed at once, so the heavy ball cannot roll into the prop of the next round.
        engine::DestroyImmediate(ball);
    }
}

}  // namespace
