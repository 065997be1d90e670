/*
 * Drives spawned cars through a physics world and checks their hierarchy, controller state,
 * collisions and meshes. The fixture brings the ground strip and the Spawn and Launch helpers; a
 * driving test spawns a car, launches it, writes the controller's input fields, steps the world
 * and then reads back speed, flags or damage. The driving loops write the inputs again before each
 * Frame(). The collision handler is a static shared between controllers, so the test that sets it
 * also clears it. The line-format test needs no world and is a plain TEST.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/cars/CarResources.h"
#include "content/cars/CarSpec.h"
#include "content/cars/VehicleTest.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_Settings.h"
#include "tests/content/cars/CarTestWorld.h"

using namespace engine;

class CarTest : public testing_support::CarTestWorld {};

TEST_F(CarTest, EveryCarResourceHasTheHierarchyTheGameLooksFor) {
    std::vector<std::string> names;
    for (int i = 0; i < content::kPlayerCarCount; ++i) names.push_back("car" + std::to_string(i));
    names.push_back("traffic0");
    names.push_back("parked7");
    for (const std::string& name : names) {
        GameObject* car = world().Instantiate(name, {0, 1, 0}, {});
        ASSERT_NE(car, nullptr) << name;
        Transform* body = car->transform().Find("Chassis/body");
        ASSERT_NE(body, nullptr) << name;
        auto* mesh = body->gameObject().GetComponent<MeshFilter>();
        ASSERT_TRUE(mesh && mesh->mesh) << name;
        EXPECT_GT(mesh->mesh->triangleCount(), 10u);
        // The colours run parallel to the positions, one for each vertex.
        EXPECT_EQ(mesh->mesh->colors.size(), mesh->mesh->positions.size());
        Transform* wheels = car->transform().Find("Wheel Colliders");
        ASSERT_NE(wheels, nullptr) << name;
        EXPECT_EQ(wheels->childCount(), 4);
        EXPECT_NE(car->GetComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(car->CompareTag("Player"));
        auto* c = car->GetComponent<RCC_CarControllerV3>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->FrontLeftWheelCollider && c->RearRightWheelCollider) << name;
        // The next car appears at the same spot, so this one has to be gone first.
        engine::DestroyImmediate(car);
    }
    EXPECT_FALSE(world().HasResource("car17"));
}

TEST_F(CarTest, CarsDifferInLooksAndHandling) {
    const auto& a = content::PlayerCarSpec(0);
    const auto& b = content::PlayerCarSpec(12);
    EXPECT_NE(a.paint, b.paint);
    EXPECT_NE(a.bodySize, b.bodySize);
    EXPECT_NE(a.mass, b.mass);
    EXPECT_NE(a.maxspeed, b.maxspeed);
    EXPECT_GT(content::PlayerCarSpec(16).wheelRadius, a.wheelRadius * 1.5f);
}

TEST_F(CarTest, GroundedAllComesOnOffARampAndOffAgainOnLanding) {
    // The centre is worked out so that the near edge of the sloping top face lies at y = 0, z =
    // 40, flush with the ground. Going half the length (5) back down the slope and half the
    // thickness (0.5) up its normal from the centre gives exactly that point. The far edge is then
    // 10 * sin(10°), about 1.7 m, high.
    float a = 10 * kDeg2Rad;
    Box({0, std::sin(a) * 5 - std::cos(a) * 0.5f, 40 + std::cos(a) * 5 + std::sin(a) * 0.5f},
        {8, 1, 10}, Quat::Euler(-10, 0, 0));
    auto* car = Spawn("car1", {0, 0.5f, 10});
    Launch(car, 100);
    int airborneSteps = 0, longest = 0;
    for (int i = 0; i < 200; ++i) {
        car->gasInput = car->speed < 100 ? 1.0f : 0.0f;
        Frame();
        // The flag reads true while the car is off the ground, so a run of true frames is one
        // flight and a landing resets the count.
        airborneSteps = car->groundedAll ? airborneSteps + 1 : 0;
        longest = std::max(longest, airborneSteps);
    }
    // At 0.02 s a frame this asks for more than 50 airborne frames in a row.
    EXPECT_GT(longest * 0.02f, 1.0f);
    EXPECT_FALSE(car->groundedAll);  // back on its wheels
    EXPECT_GT(car->transform().up().y, 0.8f);
}

TEST_F(CarTest, DisabledControllerHoldsTheCarAndRepairRestoresTheWheels) {
    auto* car = Spawn("car2");
    Launch(car, 30);
    car->setEnabled(false);
    RunSeconds(3);
    EXPECT_LT(car->rigid()->velocity().length(), 0.5f);
    car->setEnabled(true);
    // Two separate kinds of damage, a dead wheel and a stopped engine, are set by hand so that one
    // repairCar() call has to undo both.
    car->RearLeftWheelCollider->wheelCollider->setEnabled(false);
    car->KillEngine();
    car->repairCar();
    EXPECT_TRUE(car->engineRunning);
    EXPECT_TRUE(car->RearLeftWheelCollider->wheelCollider->enabled());
}

TEST_F(CarTest, WithoutControlTheCarBrakesOnItsHandbrake) {
    auto* car = Spawn("car3");
    Launch(car, 40);
    car->canControl = false;
    // Full gas is pressed on purpose: the controller has to overwrite it with 0 within a single
    // frame.
    car->gasInput = 1;
    Frame();
    EXPECT_EQ(car->gasInput, 0.0f);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
}

TEST(VehicleTestLine, FormatsAsTheCommandPrintsIt) {
    content::VehicleTestResult r;
    r.car = 3;
    r.zeroToHundred = 5.24f;
    r.topSpeed = 211.4f;
    r.handbrakeDrift = true;
    r.airborne = 1.26f;
    r.rpmAtTop = 6123.4f;
    r.gears = 6;
    r.brakingDistance = 14.56f;
    r.stepIndependence = 1.23f;
    // The inputs carry one digit more than is printed, so rounding shows: 5.24 becomes 5.2, 14.56
    // becomes 14.6 and 6123.4 becomes 6123.
    EXPECT_EQ(content::FormatVehicleTest(r),
              "vehicle-test car 3: 0-100 km/h 5.2 s, top 211 km/h, handbrake drift yes, "
              "airborne 1.26 s, rpm at top 6123, gears 6, 60-0 km/h 14.6 m, "
              "step-independence 1.2 %");
}

TEST_F(CarTest, NitroSpendsTheTankAndPullsHarder) {
    // From a rolling start, where the engine and not the tyres limit the pull.
    auto* plain = Spawn("car1", {-10, 0.5f, 0});
    auto* boosted = Spawn("car1", {10, 0.5f, 0});
    boosted->useNOS = true;
    // Launch steps the whole world, so the plain car has already rolled ten frames when the
    // boosted one is set going.
    Launch(plain, 90);
    Launch(boosted, 90);
    for (int i = 0; i < 150; ++i) {
        plain->gasInput = boosted->gasInput = 1;
        boosted->boostInput = 1;
        Frame();
    }
    EXPECT_LT(boosted->NoS, 100.0f);
    EXPECT_GT(boosted->speed, plain->speed + 2);
}

TEST_F(CarTest, CollisionsReachTheGamesCollisionHandler) {
    int calls = 0;
    std::string hit;
    // The handler holds references to the locals above, so it must be cleared before the test
    // returns. The checks come after the clearing, and a failed one cannot skip it.
    RCC_CarControllerV3::collisionHandler = [&](RCC_CarControllerV3&, const Collision& c) {
        ++calls;
        hit = c.gameObject->name();
    };
    Box({0, 1, 25}, {10, 2, 1}, {}, "wall");
    auto* car = Spawn("car1");
    Launch(car, 40);
    RunSeconds(2);
    RCC_CarControllerV3::collisionHandler = nullptr;
    EXPECT_GE(calls, 1);
    EXPECT_EQ(hit, "wall");
    EXPECT_GT(car->damage, 0.0f);
}

// Cars of one kind show the very same meshes (the renderer draws them together),
// while a car of another look keeps its own body.
TEST_F(CarTest, CarsOfOneKindShareTheirMeshes) {
    // Returns the mesh pointer, so the comparisons below test for the same object and not for
    // equal contents. A missing path is recorded as a failure here and yields null, because an
    // ASSERT cannot be used in a lambda that returns a value.
    auto meshOf = [](GameObject* car, const char* path) {
        Transform* t = car->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject().GetComponent<MeshFilter>()->mesh : nullptr;
    };
    GameObject* a = world().Instantiate("car0", {0, 1, 0}, {});
    GameObject* b = world().Instantiate("car0", {5, 1, 0}, {});
    GameObject* other = world().Instantiate("car1", {10, 1, 0}, {});
    ASSERT_TRUE(a && b && other);
    EXPECT_EQ(meshOf(a, "Chassis/body"), meshOf(b, "Chassis/body"));
    EXPECT_NE(meshOf(a, "Chassis/body"), meshOf(other, "Chassis/body"));
    MeshDataPtr wheel = meshOf(a, "CAR_WHEELS/FrontLeft");
    for (const char* w :
         {"CAR_WHEELS/FrontRight", "CAR_WHEELS/RearLeft", "CAR_WHEELS/RearRight"})
        EXPECT_EQ(meshOf(b, w), wheel) << w;
    // Every rim triangle is a real one (no slivers collapsed at the hub).
    for (std::size_t i = 0; i < wheel->submeshes[0].size(); i += 3) {
        const auto& idx = wheel->submeshes[0];
        Vec3 p0 = wheel->positions[idx[i]], p1 = wheel->positions[idx[i + 1]],
             p2 = wheel->positions[idx[i + 2]];
        // The cross product is twice the triangle's area, so a squared length of 1e-8 is a length
        // of 1e-4 and an area of 0.00005.
        EXPECT_GT(Cross(p1 - p0, p2 - p0).sqrLength(), 1e-8f) << i;
    }
}
