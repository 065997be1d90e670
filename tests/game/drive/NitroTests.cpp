/*
 * Puts a real car's nitro tank through firing, draining and its flames, and through the ways it
 * fills again: time in the air, banked drifts, pickups and bumps. The tests share a free-ride
 * drive built in SetUp and work the tank through its button, its methods or its fields. A refill
 * from a drift, a pickup or a bump waits in addingNitro and flows into nitroAmount over later
 * frames, so tests that read the pending amount set addSpeed to 0 to hold it there. The drive runs
 * at a pace of 1.25, so a real second is 1.25 seconds of game time.
 */
#include <gtest/gtest.h>

#include "content/city/LevelData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/drive/nitroPickUp.h"
#include "tests/game/drive/DriveEffectsFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class NitroTest : public DriveEffectsFixture {
protected:
    void SetUp() override {
        DriveEffectsFixture::SetUp();
        BuildDrive(true);
        car = spawner->car.get();
        ASSERT_NE(car, nullptr);
        // The tests move the car and expect the tank to react, which works only if both hold the
        // same body.
        ASSERT_EQ(tank->rigid.get(), car) << "the spawner did not hand the tank its car";
    }

    // The car still, upright, `height` m above the ground.
    void PlaceCar(float height) {
        // Takes away the motion left from an earlier case first, or the car would drift off from
        // its new place.
        StopBody(car->gameObject());
        car->transform().SetPositionAndRotation({0, height, 0}, engine::Quat::Euler(0, 0, 0));
    }

    engine::Rigidbody* car = nullptr;
};

}  // namespace

// Presses the on-screen button instead of calling the tank, so the wiring between them is covered
// too.
TEST_F(NitroTest, TheButtonFiresOnlyWithNitroInTheTankAndShowsWhenItIsEmpty) {
    ASSERT_EQ(tank->nitroAmount, 1.0f);
    Hold("Nitro");
    EXPECT_TRUE(tank->GO);
    RunFrames(10);
    EXPECT_LT(tank->nitroAmount, 1.0f);
    EXPECT_TRUE(tank->NITROBUTTON->enabled());
    LetGo("Nitro");
    EXPECT_FALSE(tank->GO);

    // Emptied by hand. The button's image follows the level in the tank's own update, so a frame
    // must pass before it is hidden.
    tank->nitroAmount = 0;
    Frame();
    EXPECT_FALSE(tank->NITROBUTTON->enabled()) << "the empty tank's button still shows";
    Hold("Nitro");
    EXPECT_FALSE(tank->GO) << "an empty tank fired";
    LetGo("Nitro");
}

// Starts from a full tank of 1.0, so firing lasts 1 / minusSpeed seconds of game time, which is
// what deltaTime adds up here. The level ends at exactly 0, with no overshoot below it, and the
// ten-second limit ends the loop if the tank never stops.
TEST_F(NitroTest, FiringDrainsTheTankUntilItStopsByItself) {
    tank->ClickNitro();
    float seconds = 0;
    while (tank->GO && seconds < 10) {
        Frame();
        seconds += engine::Time::deltaTime();
    }
    EXPECT_FALSE(tank->GO);
    EXPECT_EQ(tank->nitroAmount, 0.0f);
    EXPECT_NEAR(seconds, 1.0f / tank->minusSpeed, 0.1f);
}

// Runs the same moves twice, without and then with nitro, and looks only at the difference.
// Gravity, rolling and suspension act on both runs and so largely cancel out.
TEST_F(NitroTest, FiringPushesAlongTheNoseAndDownAsWellInTheAir) {
    struct Case {
        const char* where;
        float height;
        bool airborne;
    } cases[] = {{"on the ground", 0.6f, false}, {"in the air", 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The same moment without and with nitro: what the nitro adds.
        auto velocityAfter = [&](bool fire) {
            PlaceCar(c.height);
            RunFrames(c.airborne ? 2 : 40);  // in the air, or settled on its wheels
            // Added to the present velocity instead of replacing it, so a falling car keeps its
            // fall.
            car->setVelocity(car->velocity() + Vec3{0, 0, 10});  // on the move
            if (fire) tank->ClickNitro();
            RunFrames(10);
            tank->ExitNitro();
            return car->velocity();
        };
        Vec3 plain = velocityAfter(false);
        Vec3 boosted = velocityAfter(true);
        // In spite of its name, groundedAll is true while the car is in the air, which is why it
        // is compared with airborne directly.
        ASSERT_EQ(spawner->currentCar->groundedAll, c.airborne);
        Vec3 added = boosted - plain;
        EXPECT_GT(added.z, 0.5f) << "no push along the nose";
        if (c.airborne)
            EXPECT_LT(added.y, -0.5f) << "no push down in the air";
        else
            EXPECT_NEAR(added.y, 0, 0.2f) << "a push down on the ground";
    }
}

// Twenty frames at 2.5 a second would carry the alpha to 1.25, so reading exactly 1 shows that it
// is capped. The way back is held at 0 in the same manner, and by then the particles have stopped
// as well.
TEST_F(NitroTest, TheFlamesFadeInWhileFiringAndOut) {
    auto* flame = car->transform()
                      .Find("Chassis/Nitro/nitro1")
                      ->gameObject()
                      .GetComponent<engine::ParticleSystem>();
    ASSERT_EQ(tank->nitro1.get(), flame);
    tank->ClickNitro();
    RunFrames(20);  // 0.5 s at 2.5 a second
    EXPECT_EQ(flame->main.startColor.a, 1.0f);
    EXPECT_TRUE(flame->isPlaying());
    tank->ExitNitro();
    RunFrames(20);
    EXPECT_EQ(flame->main.startColor.a, 0.0f);
    EXPECT_FALSE(flame->isPlaying());
}

// The first case simply adds up, 0.2 + 0.5 = 0.7. In the second only 0.2 of the pending 1.0 fits,
// and the rest is dropped, since addingNitro still ends at 0. The last part shows that a new
// refill overwrites a waiting one.
TEST_F(NitroTest, APendingRefillFlowsInAsItIsUsedUpAndIsReplacedNotAdded) {
    struct Case {
        const char* what;
        float tankBefore, pending, tankAfter;
    } cases[] = {
        {"half a tank pending", 0.2f, 0.5f, 0.7f},
        {"more than the tank holds", 0.8f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceCar(0.6f);
        tank->nitroAmount = c.tankBefore;
        tank->AddNitroValue(c.pending);
        RunSeconds(4);
        EXPECT_NEAR(tank->nitroAmount, c.tankAfter, 1e-4f);
        EXPECT_EQ(tank->addingNitro, 0.0f);
    }
    // A pickup sets a full refill, then a drift of 2500 points banks: the bank's half replaces it.
    tank->nitroAmount = 0;
    // With no flow into the tank, the pending amount stays as it was written and can be read after
    // the bank.
    tank->addSpeed = 0;
    tank->addingNitro = 1;
    UseStandInWheels();
    PendingDrift(2500);
    LetGoAndBank();
    // 2500 points are worth 0.5. Had the bank been added to the waiting 1, this would read 1.5.
    EXPECT_FLOAT_EQ(tank->addingNitro, 0.5f);
}

// The car first stands on the ground for two seconds without gaining anything, then falls from
// high enough to stay airborne through the measured frames.
TEST_F(NitroTest, TheTankRefillsByItselfOnlyInTheAir) {
    tank->nitroAmount = 0.5f;
    PlaceCar(0.6f);
    RunSeconds(2);
    EXPECT_EQ(tank->nitroAmount, 0.5f) << "the tank refilled on the ground";
    PlaceCar(80);
    RunFrames(2);
    ASSERT_TRUE(spawner->currentCar->groundedAll);
    float seconds = 0;
    for (int i = 0; i < 40; ++i) {
        Frame();
        seconds += engine::Time::deltaTime();
    }
    // The tank gains a twentieth of its size per second of game time: 40 frames are about one
    // second, so 0.5 becomes about 0.55. The two frames run before the count add only about
    // 0.0025, within the tolerance.
    EXPECT_NEAR(tank->nitroAmount, 0.5f + seconds / 20, 0.01f);
}

TEST_F(NitroTest, APickupFillsTheTankOnceAndIsBackAMinuteLater) {
    GameObject* pickupObject = GameObject::Create("Pickup");
    pickupObject->transform().setPosition({0, 1, 30});
    auto* reach = pickupObject->AddComponent<engine::SphereCollider>([](engine::SphereCollider& s) {
        s.isTrigger = true;
        s.radius = 2;
    });
    auto* pickup = pickupObject->AddComponent<nitroPickUp>([&](nitroPickUp& p) {
        p.col = reach;
        p.nitroU = tank;
    });
    // Something that is not the player's car passes through: nothing.
    GameObject* ball = GameObject::Create("Ball");
    // Placed inside the trigger and without gravity, so it stays in reach for the whole wait.
    ball->transform().setPosition({0, 1, 30});
    ball->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    ball->AddComponent<engine::Rigidbody>()->useGravity = false;
    RunFrames(5);
    EXPECT_TRUE(pickup->activated);
    // Removed at once, so that only the car can set off the pickup in the next part.
    engine::DestroyImmediate(ball);

    tank->nitroAmount = 0;
    // Holds the refill in addingNitro, where the check below expects to find the full 1.0.
    tank->addSpeed = 0;
    PlaceCar(0.6f);
    car->transform().setPosition({0, 0.6f, 30});
    RunFrames(5);
    EXPECT_FALSE(pickup->activated);
    EXPECT_EQ(tank->addingNitro, 1.0f);
    EXPECT_FALSE(reach->enabled());
    PlaceCar(0.6f);
    // 59 / 1.25 = 47.2 real seconds, which is 59 seconds of game time and just short of the
    // minute. The two real seconds after it add 2.5 more and pass it.
    RunSeconds(59 / 1.25f);
    EXPECT_FALSE(pickup->activated) << "back before a minute of game time";
    RunSeconds(2);
    EXPECT_TRUE(pickup->activated);
    EXPECT_TRUE(reach->enabled());
}

// The mode is switched on the running drive, so the bump has to read Config::freeRide as it
// happens. Holding addSpeed at 0 keeps the small refill of 0.05 to 0.08 readable after the run.
TEST_F(NitroTest, BumpsAgainstMovableThingsRefillInFreeRideOnly) {
    struct Case {
        const char* what;
        bool freeRide, movable;
        bool refills;
    } cases[] = {
        {"a movable box in free ride", true, true, true},
        {"a wall in free ride", true, false, false},
        {"a movable box in a race", false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config::freeRide = c.freeRide;
        tank->nitroAmount = 0.5f;  // room for it
        tank->addingNitro = 0;
        tank->addSpeed = 0;
        GameObject* box = GameObject::Create("Box" + std::to_string(n));
        // Boxes from earlier cases stay in the scene, so each case gets its own track 10 m to the
        // side.
        box->transform().setPosition({float(n) * 10, 1, 12});
        box->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
        if (c.movable) box->AddComponent<engine::Rigidbody>()->mass = 50;
        PlaceCar(0.6f);
        car->transform().setPosition({float(n) * 10, 0.6f, 0});
        car->setVelocity({0, 0, 15});
        RunFrames(60);
        // Without this, a car that stopped short would pass the cases that expect no refill.
        ASSERT_GT(car->transform().position().z, 8) << "the car never reached the box";
        if (c.refills) {
            EXPECT_GE(tank->addingNitro, 0.05f);
            EXPECT_LE(tank->addingNitro, 0.08f);
        } else {
            EXPECT_EQ(tank->addingNitro, 0.0f);
        }
        ++n;
    }
}

// The lanes stand at x = 0, 50, 100 and so on up to 550, and the one at 0 is too near the spawn. A
// gap of 120 m means taking every third lane at the closest, for example 50, 200, 350 and 500, so
// four pickups are the most that fit.
TEST_F(NitroTest, TheOpenWorldGetsPickupsOnItsLanesApartAndAwayFromTheSpawn) {
    city::LevelData level;
    level.districts.push_back(
        {.id = 0, .name = "d", .minX = -500, .minZ = -500, .maxX = 500, .maxZ = 500});
    level.spawnPoses.push_back({.position = {0, 0, 0}});
    city::MapLevelData map;
    city::RoadLevelData road;
    // Lanes every 50 m along x; the first in reach of the spawn point.
    for (int i = 0; i < 12; ++i) {
        city::LaneLevelData lane;
        lane.StartLane = {float(i) * 50, 0, -10};
        lane.EndLane = {float(i) * 50, 0, 10};
        road.Lanes.push_back(lane);
    }
    // A junction's lanes elsewhere: no pickup goes on a junction.
    city::RoadLevelData junction = road;
    // An IntersectionID of 0 marks this copy as a junction. Its lanes are moved to z = 200, so a
    // pickup placed on one would fail the check for z near 0.
    junction.IntersectionID = 0;
    for (auto& lane : junction.Lanes) lane.StartLane.z = lane.EndLane.z = 200;
    map.RoadData = {junction, road};
    level.TrafficData.push_back(map);
    scenes::PlaceNitroPickups(level, drive);

    std::vector<Vec3> at;
    for (nitroPickUp* p : world().FindObjectsOfType<nitroPickUp>()) {
        at.push_back(p->transform().position());
        EXPECT_EQ(p->nitroU.get(), tank);
        EXPECT_TRUE(p->col && p->rend && p->TextPickup);
    }
    ASSERT_EQ(at.size(), 4u);
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_GE(engine::Distance(at[i], {0, 0, 0}), 40.0f);
        EXPECT_NEAR(at[i].z, 0, 1e-4f) << "not on a lane's middle";
        for (std::size_t j = 0; j < i; ++j) EXPECT_GE(engine::Distance(at[i], at[j]), 120.0f);
    }
}
