/*
 * Covers the spawner over a drive: placing the own car, swapping it for parked and traffic cars,
 * bringing it back to the road or the driver, starting traffic and loading the saved painting.
 * Config is set before BuildScene, because the build reads the mode, car and district from it.
 * firstCar is the own car, while car is the body being driven now, which pause->carRigid must
 * follow. Entering another car goes through ExitCar, check->AddCar and the GoInCar button, in that
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/cars/CarPaint.h"
#include "content/city/LaneCurve.h"
#include "content/traffic/TrafficScene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/util/Base64.h"
#include "game/drive/StopBody.h"
#include "game/traffic/TrafficLaneManager.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;

namespace {
class SpawnerTest : public DriveFixture {};
}  // namespace

TEST_F(SpawnerTest, FreeRidePlacesTheChosenCarAtTheDistrictSpawnPoint) {
    Config::freeRide = true;
    Config::car = 3;
    BuildScene();
    ASSERT_TRUE(spawner->firstCar);
    EXPECT_EQ(spawner->firstCar->name(), "car3");
    EXPECT_LT(engine::Distance(spawner->firstCar->transform().position(),
                               spawnPoint->transform().position()),
              0.5f);
    auto* id = spawner->firstCar->GetComponent<carID>();
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->isPlayerCar);
    EXPECT_EQ(pause->carRigid.get(), spawner->car.get());
    // The car is given a push at the spawn; ten frames let it show as speed.
    RunFrames(10);
    EXPECT_GT(spawner->car->velocity().length(), 1.0f) << "the spawn push sets it rolling";
}

TEST_F(SpawnerTest, ACarouselLevelSpawnsNoCarAndNothingReadsOne) {
    // This flag selects a carousel level, which brings its own car, so firstCar stays empty.
    Config::multiplayer = true;
    BuildScene();
    EXPECT_FALSE(spawner->firstCar);
    RunFrames(5);
    // These three calls move or reset a car and must get through without the own one.
    spawner->ResetCar();
    spawner->moveToCar();
    spawner->moveCarToPlayer();
    engine::Vec3 driverAt = girl->transform().position();
    pause->waterLoading = true;
    // A wait of 0 makes the water respawn due at once, within the two frames below.
    pause->waterWait = 0;
    RunFrames(2);
    EXPECT_FALSE(pause->waterLoading) << "the water respawn ran without a car";
    EXPECT_LT(engine::Distance(girl->transform().position(), driverAt), 0.01f)
        << "the driver sits in the level's car and is not moved";
    // The level's own car (handed over by its start) comes out where the level starts:
    // the ground has no water exit points.
    ASSERT_TRUE(spawner->car) << "the level's start hands its car to the spawner";
    EXPECT_LT(
        engine::Distance(spawner->car->transform().position(), spawnPoint->transform().position()),
        0.01f);
    EXPECT_FALSE(Shown("UnWater"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.25f);
}

TEST_F(SpawnerTest, ADistrictPastTheLastSpawnPointStartsAtSpawnPointZero) {
    Config::freeRide = true;
    Config::mapNumber = 7;
    // Created before the build, since the fallback is logged while the car is being placed.
    engine::LogCapture log;
    BuildScene();
    ASSERT_TRUE(spawner->firstCar);
    EXPECT_TRUE(log.contains("SelectCar: no spawn point 7, starting at spawn point 0"));
    EXPECT_LT(engine::Distance(spawner->firstCar->transform().position(),
                               spawnPoint->transform().position()),
              0.5f);
}

// One kind of world car, with the name its drivable replacement must have. A parked car comes back
// into view when the driver leaves the replacement; a traffic car stays hidden.
struct WorldCarCase {
    const char* name;
    bool parked;
    const char* resource;
    bool visibleAfterLeaving;
};
class SpawnerWorldCarTest : public DriveFixture,
                            public ::testing::WithParamInterface<WorldCarCase> {};

TEST_P(SpawnerWorldCarTest, EnteringAndLeavingAWorldCar) {
    const WorldCarCase& c = GetParam();
    Config::freeRide = true;
    // A parked car is the drive's own parked car on a city spot; a traffic car carries its carID.
    BuildScene([&] {
        if (c.parked) AddParkedSpot({20, 0, 20}, 30, 2);
    });
    // The parked car was made during the build and is looked up by name, while the traffic car is
    // added to the finished scene.
    GameObject* worldCar =
        c.parked ? GameObject::Find("Parked0") : WorldCar(c.name, 2, false, {20, 0.6f, 20});
    ASSERT_NE(worldCar, nullptr);
    RunFrames(2);
    // The drive starts with the driver in the own car, which has to be left first.
    spawner->ExitCar();
    RunFrames(2);
    // Hands the car over directly, so the driver does not have to walk to its door.
    check->AddCar(*worldCar);
    ASSERT_TRUE(Tap("GoInCar"));
    ASSERT_TRUE(spawner->inCar);
    GameObject* driven = &spawner->currentCar->gameObject();
    EXPECT_EQ(driven->name(), c.resource);
    EXPECT_FALSE(worldCar->activeSelf()) << "the world car hides while its replacement drives";
    EXPECT_GT(engine::Dot(driven->transform().up(), engine::Vec3::up()), 0.99f)
        << "the replacement stands upright (a parked car's world object is turned by -90 degrees)";
    // The raw pointer driven dangles once the car is left. The Ref turns false when its object is
    // destroyed, which is what the check below relies on.
    engine::Ref<GameObject> replacement = driven;
    // Drive it somewhere else, turned, so the put-back shows.
    driven->transform().SetPositionAndRotation({40, 0.6f, -10}, engine::Quat::Euler(0, 120, 0));
    RunFrames(20);
    // The pose is copied now, because the replacement is gone after the exit.
    engine::Vec3 leftAt = driven->transform().position();
    float leftHeading = driven->transform().eulerAngles().y;
    ASSERT_TRUE(Tap("ExitCar"));
    Frame();
    EXPECT_FALSE(replacement) << "the replacement is destroyed";
    EXPECT_EQ(worldCar->activeSelf(), c.visibleAfterLeaving);
    EXPECT_LT(engine::Distance(worldCar->transform().position(), leftAt), 1e-3f)
        << "the world car is put where the car was left";
    if (c.parked) {
        // The parked model stands upright again, heading where the car was left.
        engine::Transform* model = worldCar->transform().Find("Model");
        ASSERT_NE(model, nullptr);
        EXPECT_GT(engine::Dot(model->up(), engine::Vec3::up()), 0.99f);
        EXPECT_NEAR(model->eulerAngles().y, leftHeading, 0.5f);
    }
    // Everything that took the replacement has the own car back.
    EXPECT_EQ(spawner->car.get(), spawner->firstCar->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(pause->carRigid.get(), spawner->car.get());
    // A few more frames, so that a leftover use of the destroyed replacement would come to light
    // here.
    RunFrames(3);
}
INSTANTIATE_TEST_SUITE_P(Kinds, SpawnerWorldCarTest,
                         ::testing::Values(WorldCarCase{"TrafficCar", false, "traffic2", false},
                                           WorldCarCase{"ParkedCar", true, "parked2", true}));

TEST_F(SpawnerTest, EveryDrivableCarGetsTheCameraDistancesOfItsOwnId) {
    struct Case {
        const char* what;
        bool parked;  // else traffic; the own car when id is negative
        int id;
        float height, distance;
    } cases[] = {
        {"the own car: the distances it had when left", false, -1, 3.5f, 9.0f},
        {"parked car 2", true, 2, 2.2f, 7.2f},
        {"traffic car 3", false, 3, 1.3f, 5.3f},
    };
    // Every case rebuilds the scene, so the camera tables and the current car start afresh.
    for (const Case& c : cases) {
        world().LoadScene(2);
        Frame();
        Config::freeRide = true;
        BuildScene([&] {
            if (c.parked) AddParkedSpot({20, 0, 20}, 0, c.id);
        });
        // Each id gets its own pair and the parked table is shifted, so a wrong id or table shows
        // in the numbers: parked 2 gives 2 + 0.2 = 2.2 and 7.2, traffic 3 gives 1 + 0.3 = 1.3 and
        // 5.3. The loop runs to the size of camPos, so camPosParked must be at least as long.
        for (int i = 0; i < static_cast<int>(spawner->camPos.size()); ++i) {
            spawner->camPos[i] = {1.0f + i * 0.1f, 5.0f + i * 0.1f};
            spawner->camPosParked[i] = {2.0f + i * 0.1f, 7.0f + i * 0.1f};
        }
        Frame();
        // Set before ExitCar, which has to remember them for the own car; they are what the first
        // case expects back.
        drive.cameras.chase->TPSHeight = 3.5f;
        drive.cameras.chase->TPSDistance = 9.0f;
        spawner->ExitCar();
        GameObject* target = c.id < 0   ? spawner->firstCar.get()
                             : c.parked ? GameObject::Find("Parked0")
                                        : WorldCar("TrafficCar", c.id, false, {20, 0.6f, 20});
        check->AddCar(*target);
        // Cleared, so that distances left over from before cannot pass for ones set on entering.
        drive.cameras.chase->TPSHeight = drive.cameras.chase->TPSDistance = 0;
        ASSERT_TRUE(Tap("GoInCar")) << c.what;
        EXPECT_FLOAT_EQ(drive.cameras.chase->TPSHeight, c.height) << c.what;
        EXPECT_FLOAT_EQ(drive.cameras.chase->TPSDistance, c.distance) << c.what;
        // The hood view is for the own car; borrowed cars go without it.
        EXPECT_EQ(drive.cameras.chase->useHoodCameraMode, c.id < 0) << c.what;
    }
}

TEST_F(SpawnerTest, TheRespawnButtonSetsTheCarDownLevelAndLiftedWithTheSameHeading) {
    Config::freeRide = true;
    BuildScene();
    RunFrames(3);
    engine::Transform& t = spawner->firstCar->transform();
    // Pitch and roll must go and the yaw of 70 must stay. The height goes from 3 to 3 + 1.1 = 4.1.
    t.SetPositionAndRotation({12, 3, -4}, engine::Quat::Euler(35, 70, -50));
    spawner->car->setVelocity({5, -3, 2});
    spawner->car->setAngularVelocity({1, 2, 3});
    ASSERT_TRUE(Tap("ResetCar"));
    EXPECT_LT(engine::Distance(t.position(), {12, 4.1f, -4}), 1e-4f) << "lifted by 1.1 m";
    engine::Vec3 e = t.eulerAngles();
    // An angle may come back as 359.999 instead of -0.001; remainder folds it to the nearest value
    // around 0.
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(std::remainder(e.z, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(e.y, 70, 1e-3f) << "the heading is kept";
    EXPECT_EQ(spawner->car->velocity().length(), 0.0f);
    EXPECT_EQ(spawner->car->angularVelocity().length(), 0.0f);
}

TEST_F(SpawnerTest, TheDoorHintShowsOnlyBeyondTwentyFiveMetresFromTheOwnCar) {
    Config::freeRide = true;
    BuildScene();
    RunFrames(3);
    spawner->ExitCar();
    struct Case {
        float metres;
        bool doorShown;
        bool hint;
    } cases[] = {{24, false, false}, {26, false, true}, {60, true, false}};
    GameObject* hint = drive.driving.doorToCarMove.get();
    engine::Ref<GameObject> doorPlayer = GameObject::Create("DoorPlayer");
    spawner->doorPlayer = doorPlayer;
    for (const Case& c : cases) {
        doorPlayer->SetActive(c.doorShown);
        // The car is put back at the origin and stopped for each case, so that the driver's x is
        // the distance between them.
        spawner->firstCar->transform().setPosition({0, 0.6f, 0});
        StopBody(*spawner->firstCar);
        girl->transform().setPosition({c.metres, 0.6f, 0});
        girl->GetComponent<engine::Rigidbody>()->setVelocity({});
        Frame();
        EXPECT_EQ(hint->activeSelf(), c.hint) << c.metres << " m, door shown " << c.doorShown;
    }
}

TEST_F(SpawnerTest, TrafficStartsOnceAroundTheSpawnedCar) {
    Config::freeRide = true;
    BuildScene();
    auto* lanes = TrafficLaneManager::Instance.get();
    ASSERT_NE(lanes, nullptr);
    // A lane far out of the way with room for every vehicle asked for.
    city::LaneLevelData lane;
    lane.StartLane = {2000, 0, 0};
    lane.EndLane = {2000, 0, 20000};
    // Done before the lane is copied into Lanes below, since the copy would not see later changes
    // to this one.
    city::StoreLaneRotations(lane);
    city::LevelData level;
    level.TrafficData.resize(1);
    level.TrafficData[0].RoadData.resize(1);
    level.TrafficData[0].RoadData[0].Lanes = {lane};
    traffic::ConfigureLaneTraffic(*lanes, world(), level, {false});
    RunFrames(3);
    ASSERT_EQ(lanes->TrafficMonitoredTransforms.size(), 1u);
    EXPECT_EQ(lanes->TrafficMonitoredTransforms[0].get(), spawner->firstCar.get());
    EXPECT_EQ(lanes->CachedActiveMap, 0);
    const int spawned = lanes->TotalAIVehicles;
    // A start may place fewer vehicles than asked for, so the test accepts more than half of
    // AiCount and up to the full number.
    EXPECT_GT(spawned, spawner->AiCount / 2);
    EXPECT_LE(spawned, spawner->AiCount);
    // Further frames must not start the traffic a second time.
    RunFrames(3);
    EXPECT_EQ(lanes->TotalAIVehicles, spawned) << "once per drive";
}

TEST_F(SpawnerTest, TheCarComesToTheDriverOneMetreRightAndAheadLevelAndStill) {
    Config::freeRide = true;
    BuildScene();
    RunFrames(3);
    spawner->ExitCar();
    girl->transform().SetPositionAndRotation({30, 0.6f, 10}, engine::Quat::Euler(0, 90, 0));
    engine::Transform& car = spawner->firstCar->transform();
    car.SetPositionAndRotation({-20, 2, 5}, engine::Quat::Euler(20, 200, 15));
    spawner->car->setVelocity({0, 0, 9});
    spawner->moveCarToPlayer();
    // Facing +x, the driver's right is -z and ahead is +x.
    EXPECT_LT(engine::Distance(car.position(), {31, 0.6f, 9}), 1e-4f);
    engine::Vec3 e = car.eulerAngles();
    EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(std::remainder(e.z, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(e.y, 200, 1e-3f) << "the car keeps its own heading";
    EXPECT_EQ(spawner->car->velocity().length(), 0.0f);
}

TEST_F(SpawnerTest, RespawnCooldownsAndTheSpeedLimitOutsideFreeRide) {
    Config::freeRide = true;
    BuildScene();
    RunFrames(5);
    engine::LogCapture log;
    spawner->ResetCar();
    EXPECT_EQ(log.count("RESET CAR"), 1);
    spawner->ResetCar();
    EXPECT_EQ(log.count("RESET CAR"), 1) << "refused during the 1.5 s cooldown";
    // Longer than the 1.5 s cooldown, so the next call is accepted.
    RunSeconds(1.6f);
    spawner->ResetCar();
    EXPECT_EQ(log.count("RESET CAR"), 2);

    // Outside free ride: no respawn above 14 m/s, and a 3 s cooldown.
    Config::freeRide = false;
    // Lets the cooldown of the last respawn run out, so that the refusal below can come from the
    // speed alone.
    RunSeconds(1.6f);
    spawner->car->setVelocity({0, 0, 20});
    spawner->ResetCar();
    // cantReset marks a running cooldown. The call at 20 m/s was refused without starting one, so
    // the slower call straight after it is accepted.
    EXPECT_FALSE(spawner->cantReset);
    spawner->car->setVelocity({0, 0, 5});
    spawner->ResetCar();
    EXPECT_TRUE(spawner->cantReset);
    // No frame has run since the respawn, so the wait still has its full length.
    EXPECT_NEAR(spawner->waitReset, 3.0f, 1e-4);
}

TEST_F(SpawnerTest, TheSavedPaintingGoesOnTheBodyAndABrokenOneLeavesTheFactoryPaint) {
    // Reads spawner->firstCar when called, so after each build it looks at that scene's car.
    auto bodyTexture = [this] {
        auto* body = spawner->firstCar->transform().Find("Chassis/body");
        return body->gameObject().GetComponent<engine::MeshRenderer>()->materials[0]->mainTexture();
    };
    struct Case {
        const char* what;
        std::function<void()> save;
        int width;  // of the texture the body ends up with
        bool error;
    } cases[] = {
        {"no painting: the factory texture", [] {}, content::kFactoryTextureSize, false},
        {"a painting",
         [] {
             // Eight pixels wide, so the width alone tells the painting from the factory texture.
             auto t = engine::Texture2D::Create(8, 4);
             t->Fill({0.2f, 0.6f, 0.9f, 1});
             auto png = t->EncodeToPNG();
             engine::PlayerPrefs::SetString("car0", engine::Base64::Encode(png));
             engine::PlayerPrefs::SetInt("car0save", 1);
         },
         8, false},
        {"a broken painting: logged, the factory texture",
         [] {
             engine::PlayerPrefs::SetString("car0", "not a picture");
             // The saved flag is set here too, so the loader does try the broken text instead of
             // skipping it.
             engine::PlayerPrefs::SetInt("car0save", 1);
         },
         content::kFactoryTextureSize, true},
    };
    for (auto& c : cases) {
        // Clears the keys of the case before; otherwise its painting would still be loaded.
        engine::PlayerPrefs::DeleteAll();
        c.save();
        world().LoadScene(2);
        Frame();
        Config::freeRide = true;
        // A new capture for each case, opened before the build that loads the painting, so it
        // holds this case's messages.
        engine::LogCapture log;
        BuildScene();
        // The cast gives null for a texture of another type, and the check below stops the test
        // before width is read.
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(bodyTexture());
        ASSERT_TRUE(texture) << c.what;
        EXPECT_EQ(texture->width(), c.width) << c.what;
        EXPECT_EQ(log.containsPart("is not an image"), c.error) << c.what;
    }
}
