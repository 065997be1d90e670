// What a hit does: the chase camera shakes by the hit's impulse, sparks fly
// from the contact; parked cars take the push and come to rest again.
#include <gtest/gtest.h>

#include "content/cars/ParkedCar.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/CarImpacts.h"
#include "engine/vehicle/RCC_Camera.h"
#include "tests/content/cars/CarTestWorld.h"

using namespace engine;

class CarImpactsTest : public testing_support::CarTestWorld {};

// A car driven into a wall: a bump does nothing, a town crash shakes the
// view, a motorway one shakes it hard; the sparks fly from where it hit.
TEST_F(CarImpactsTest, AHitShakesTheViewByItsImpulseAndThrowsSparksFromTheContact) {
    struct Case {
        float kmh;
        float least, most;  // the shake's strength
    } cases[] = {{5, 0, 0}, {40, 0.15f, 0.5f}, {130, 0.7f, 1.0f}};
    float last = -1;
    for (const Case& c : cases) {
        Box({0, 1.5f, 30}, {20, 3, 1}, {}, "wall");
        auto* car = Spawn("car1", {0, 0.5f, 12});
        auto* rig = GameObject::Create("rig")->AddComponent<RCC_Camera>();
        rig->SetPlayerCar(&car->gameObject());
        auto* impacts = car->GetComponent<CarImpacts>();
        ASSERT_NE(impacts, nullptr);
        Launch(car, c.kmh);
        ParticleSystem* sparks = impacts->sparks();
        ASSERT_NE(sparks, nullptr);
        float shake = 0;
        for (int i = 0; i < 150 && shake == 0; ++i) {
            Frame();
            shake = rig->shake();
            if (shake > 0) {
                // Just thrown from the wall's face (z = 29.5), back off it.
                ASSERT_GT(sparks->particleCount(), 0) << c.kmh;
                for (const auto& p : sparks->particles()) {
                    EXPECT_NEAR(p.position.z, 29.5f, 0.5f) << c.kmh;
                    EXPECT_LT(p.velocity.z, 0) << c.kmh;
                }
            }
        }
        EXPECT_GE(shake, c.least) << c.kmh << " km/h";
        EXPECT_LE(shake, c.most) << c.kmh << " km/h";
        EXPECT_GT(shake, last) << "a harder hit does not shake more";
        last = shake;
        if (c.least == 0) EXPECT_EQ(sparks->particleCount(), 0) << c.kmh;
        for (GameObject* go : world().AllObjects())
            if (go->name() == "wall" || go->name() == "rig") engine::DestroyImmediate(go);
        engine::DestroyImmediate(&car->gameObject());
    }
}

// Only a driven car reacts; a car nobody drives takes the hit quietly.
TEST_F(CarImpactsTest, ACarNobodyDrivesDoesNotShakeOrSpark) {
    Box({0, 1.5f, 30}, {20, 3, 1}, {}, "wall");
    auto* car = Spawn("car1", {0, 0.5f, 10});
    auto* rig = GameObject::Create("rig")->AddComponent<RCC_Camera>();
    rig->SetPlayerCar(&car->gameObject());
    Launch(car, 90);
    car->setEnabled(false);
    RunFrames(60);
    ASSERT_GT(car->transform().position().z, 25) << "it reached the wall";
    EXPECT_EQ(rig->shake(), 0.0f);
    EXPECT_EQ(car->GetComponent<CarImpacts>()->sparks()->particleCount(), 0);
}

// A parked car rests asleep until hit, is pushed by the hit (the car that hit
// it is not stopped dead), slides on its locked wheels, rests again, and its
// holder follows it there.
TEST_F(CarImpactsTest, AParkedCarSleepsIsPushedByAHitAndRestsWhereItCameTo) {
    GameObject* holder = GameObject::Create("Parked0");
    holder->transform().setPosition({0, 0.5f, 40});
    GameObject* parked = world().Instantiate("parked1", {0, 0.5f, 40}, {});
    parked->transform().SetParent(&holder->transform(), true);
    content::ParkCar(*parked, &holder->transform());
    auto* body = parked->GetComponent<Rigidbody>();
    RunSeconds(4);
    ASSERT_TRUE(body->IsSleeping()) << "a parked car rests asleep";
    const Vec3 spot = parked->transform().position();
    EXPECT_LT(Distance(holder->transform().position(), spot), 0.01f) << "settled on its springs";
    auto* car = Spawn("car0", {0.3f, 0.5f, 20});
    Launch(car, 60);
    float before = car->rigid()->velocity().length();
    RunSeconds(1.5f);
    EXPECT_GT(Distance(parked->transform().position(), spot), 1.0f) << "the hit did not push it";
    EXPECT_GT(car->rigid()->velocity().length(), 0) << "stopped dead";
    EXPECT_GT(car->transform().position().z, 20 + before * 0.3f);
    car->brakeInput = 1;
    car->gasInput = 0;
    RunSeconds(8);
    EXPECT_TRUE(body->IsSleeping()) << "it does not come to rest";
    EXPECT_LT(Distance(holder->transform().position(), parked->transform().position()), 0.01f)
        << "the holder stayed at the old spot";
    EXPECT_GT(Distance(holder->transform().position(), spot), 1.0f);
}
