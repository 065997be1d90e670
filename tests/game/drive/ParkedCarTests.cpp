// Parked cars as the drive scene makes them: real bodies at rest that a hit
// pushes, and getting in starts where the pushed car came to rest.
#include <gtest/gtest.h>

#include "content/cars/ParkedCar.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::Vec3;

class ParkedCarTest : public DriveFixture {};

TEST_F(ParkedCarTest, TheDriveMakesParkedCarsRealBodiesThatFollowTheirPushes) {
    Config::freeRide = true;
    BuildScene([] { AddParkedSpot({30, 0, 30}, 90, 2); });
    GameObject* holder = GameObject::Find("Parked0");
    ASSERT_NE(holder, nullptr);
    auto* body = holder->GetComponentInChildren<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic) << "a parked car the player cannot push";
    auto* controller = holder->GetComponentInChildren<engine::RCC_CarControllerV3>(true);
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->enabled()) << "nobody drives a parked car";
    RunSeconds(4);
    EXPECT_TRUE(body->IsSleeping());
    // A shove from the side, as a car hitting it would give.
    body->WakeUp();
    body->setVelocity({0, 0, 6});
    RunSeconds(8);
    Vec3 rest = body->transform().position();
    EXPECT_GT(rest.z, 31.0f);
    EXPECT_LT(engine::Distance(holder->transform().position(), rest), 0.01f);
    // Getting in starts from there: the door trigger takes the holder's pose.
    check->selectCarPrefab = holder;
    GameObject* replacement = check->PrepareCar();
    ASSERT_NE(replacement, nullptr);
    EXPECT_LT(engine::Distance(replacement->transform().position(), rest), 0.05f);
    EXPECT_GT(replacement->transform().up().y, 0.95f) << "the car to drive stands upright";
}
