// The open world as the game builds it (city, parked cars, water, the drive's
// screens and wiring): water respawns in both basins, a car landing on the stunt
// pier staying dry, and the city's edge.
#include <gtest/gtest.h>

#include "content/city/CityLevel.h"
#include "content/scenes/Scenes.h"
#include "game/drive/WorldEdge.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class OpenWorldDriveTest : public DriveFixture {
protected:
    void Load(int district) {
        world().RegisterScene(2, "OpenWorld", scenes::BuildDriveScene);
        Config::freeRide = true;
        Config::mapNumber = district;
        world().LoadScene(2);
        Frame();
        spawner = GameObject::Find("MoveOn")->GetComponent<SelectCar>();
        pause = GameObject::Find("PauseMenu")->GetComponent<pauseMenu>();
        RunFrames(3);
    }

    // The parked car of the city nearest to a point.
    static GameObject* ParkedCarNear(Vec3 p) {
        GameObject* best = nullptr;
        for (GameObject* go : engine::World::current().AllObjects()) {
            auto* id = go->GetComponent<carID>();
            if (!id || !id->isParked || !go->activeInHierarchy()) continue;
            if (!best || engine::Distance(go->transform().position(), p) <
                             engine::Distance(best->transform().position(), p))
                best = go;
        }
        return best;
    }

    // The city's exit point nearest to a point.
    static Vec3 ExitNear(Vec3 p) {
        Vec3 best{};
        float bestD = -1;
        for (const city::WaterData& w : city::CityLevel().water)
            for (const city::Pose& exit : w.exitPoints) {
                Vec3 e = exit.position;
                if (bestD < 0 || engine::Distance(e, p) < bestD) {
                    best = e;
                    bestD = engine::Distance(e, p);
                }
            }
        return best;
    }
};

}  // namespace

TEST_F(OpenWorldDriveTest, AParkedCarDrivenIntoEitherBasinComesOutTwiceInARow) {
    const auto& basins = city::CityLevel().water;
    ASSERT_EQ(basins.size(), 2u);
    // The harbour (district 2) starts on the sea's quay, a short way from the canal.
    int districtOf[] = {2, 2};
    for (std::size_t b = 0; b < basins.size(); ++b) {
        Load(districtOf[b]);
        Vec3 centre = basins[b].volume.center;
        GameObject* parked = ParkedCarNear(centre);
        ASSERT_NE(parked, nullptr);
        // Park the own car out of reach, then walk up to the parked car.
        GameObject& own = *spawner->firstCar;
        own.transform().setPosition(own.transform().position() + own.transform().forward() * -30);
        StopBody(own);
        RunFrames(2);
        spawner->ExitCar();
        RunFrames(2);
        // The driver at its door (walking up to it is the tour's part).
        spawner->checkCarDrive->AddCar(*parked);
        ASSERT_TRUE(Tap("GoInCar")) << "the door button never showed by basin " << b;
        GameObject& driven = spawner->currentCar->gameObject();
        ASSERT_NE(&driven, spawner->firstCar.get());
        Vec3 ownAt = spawner->firstCar->transform().position();
        for (Vec3 into : {centre + Vec3{8, 1.5f, 6}, centre + Vec3{-6, 1.5f, -10}}) {
            StopBody(driven);
            driven.transform().setPosition(into);
            for (int i = 0; i < 30 && !pause->waterLoading; ++i) Frame();
            ASSERT_TRUE(pause->waterLoading) << "no respawn started in basin " << b;
            Vec3 sunk = driven.transform().position();
            for (int i = 0; i < 200 && pause->waterLoading; ++i) Frame();
            ASSERT_FALSE(pause->waterLoading);
            Vec3 exit = ExitNear(sunk);
            Vec3 out = driven.transform().position();
            EXPECT_LT(engine::Distance({out.x, 0, out.z}, {exit.x, 0, exit.z}), 0.01f)
                << "basin " << b << ": came out at " << out.x << ", " << out.z;
            EXPECT_LT(engine::Distance(spawner->firstCar->transform().position(), ownAt), 2.0f)
                << "the own car stays where it was left";
            RunFrames(5);
        }
    }
}

TEST_F(OpenWorldDriveTest, TheCityHasAnEdgeAndEveryDistrictIsInsideIt) {
    Load(0);
    auto* edge = GameObject::Find("WorldEdge")->GetComponent<WorldEdge>();
    for (const city::DistrictData& d : city::CityLevel().districts)
        for (Vec3 corner : {Vec3{d.minX, 0, d.minZ}, Vec3{d.maxX, 0, d.maxZ}})
            EXPECT_FALSE(edge->IsOff(corner)) << "district " << d.id;
    // The kill height is the city's own: a metre above it is still the world, a metre below is not.
    const city::DistrictData& first = city::CityLevel().districts.front();
    Vec3 middle{(first.minX + first.maxX) / 2, 0, (first.minZ + first.maxZ) / 2};
    float kill = city::CityLevel().edge.killHeight;
    EXPECT_FALSE(edge->IsOff(middle + Vec3{0, kill + 1, 0}));
    EXPECT_TRUE(edge->IsOff(middle + Vec3{0, kill - 1, 0}));
    GameObject& car = *spawner->firstCar;
    car.transform().setPosition({-200, 5, 100});  // past the west wall
    Frame();
    Vec3 spawn = city::CityLevel().spawnPoses[0].position;
    EXPECT_LT(engine::Distance(car.transform().position(), spawn + Vec3{0, 1.1f, 0}), 0.2f);
}

TEST_F(OpenWorldDriveTest, ACarBouncingOnTheStuntPiersDeckStaysOutOfTheSea) {
    Load(2);
    const city::LevelData& level = city::CityLevel();
    GameObject& car = *spawner->firstCar;
    // Beside the harbour ramp's landing, over the sea the pier stands in.
    const Vec3 deck{2650, level.groundY, 1636};
    // Set down at rest, and landing from a jump (a flight off the ramp) on its wheels
    // or on either side.
    struct Case {
        float fall, roll;
    };
    for (Case c : {Case{0, 0}, Case{10, 0}, Case{25, 0}, Case{15, 90}, Case{15, -90}}) {
        SCOPED_TRACE(testing::Message() << "landing at " << c.fall << " m/s rolled " << c.roll);
        StopBody(car);
        car.transform().SetPositionAndRotation(deck + Vec3{0, 1.5f, 0},
                                               engine::Quat::Euler(0, 90, c.roll));
        car.GetComponent<engine::Rigidbody>()->setVelocity({0, -c.fall, 0});
        for (int i = 0; i < int(3 / kFrame) && !pause->waterLoading; ++i) Frame();
        EXPECT_FALSE(pause->waterLoading) << "drowned on the deck";
        EXPECT_GT(car.transform().position().y, level.groundY) << "fell through the deck";
        for (int i = 0; i < 200 && pause->waterLoading; ++i) Frame();
    }
}

// A street light the car knocks over lies where it fell for a while, then sinks
// away; it does not stay across the road for good.
TEST_F(OpenWorldDriveTest, AKnockedOverStreetLightIsClearedAway) {
    Load(0);
    GameObject& own = *spawner->firstCar;
    Vec3 start = own.transform().position();
    GameObject* light = nullptr;
    for (GameObject* go : engine::World::current().AllObjects())
        if (go->name().rfind("StreetLight", 0) == 0 &&
            (!light || engine::Distance(go->transform().position(), start) <
                           engine::Distance(light->transform().position(), start)))
            light = go;
    ASSERT_NE(light, nullptr);
    engine::Ref<GameObject> prop = light;
    Vec3 foot = light->transform().position();
    // Head-on into it from 8 m, on the side away from the road, at 15 m/s.
    Vec3 at = foot + Vec3{-8, 0.6f, 0};
    own.transform().SetPositionAndRotation(at, engine::Quat::Euler(0, 90, 0));
    auto* body = own.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    for (int i = 0; i < 40; ++i) {
        body->setVelocity({15, 0, 0});
        Frame();
    }
    StopBody(own);
    own.transform().setPosition(at);
    RunSeconds(4);
    ASSERT_TRUE(prop) << "gone at once";
    EXPECT_LT(prop->transform().up().y, 0.7f) << "not knocked over";
    RunSeconds(12);
    EXPECT_FALSE(prop) << "still lying there";
}
