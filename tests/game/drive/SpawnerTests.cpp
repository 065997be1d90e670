#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/util/Base64.h"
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
    RunFrames(10);
    EXPECT_GT(spawner->car->velocity().length(), 1.0f) << "the spawn push sets it rolling";
}

TEST_F(SpawnerTest, ACarouselLevelSpawnsNoCarAndNothingReadsOne) {
    Config::multiplayer = true;
    BuildScene();
    EXPECT_FALSE(spawner->firstCar);
    RunFrames(5);
    spawner->ResetCar();
    spawner->moveToCar();
    spawner->moveCarToPlayer();
    pause->waterLoading = true;
    pause->waterWait = 0;
    RunFrames(2);
    EXPECT_FALSE(pause->waterLoading) << "the water respawn ran without a car";
}

TEST_F(SpawnerTest, ADistrictPastTheLastSpawnPointStartsAtSpawnPointZero) {
    Config::freeRide = true;
    Config::mapNumber = 7;
    engine::LogCapture log;
    BuildScene();
    ASSERT_TRUE(spawner->firstCar);
    EXPECT_TRUE(log.contains("SelectCar: no spawn point 7, starting at spawn point 0"));
    EXPECT_LT(engine::Distance(spawner->firstCar->transform().position(),
                               spawnPoint->transform().position()),
              0.5f);
}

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
    BuildScene();
    RunFrames(2);
    spawner->ExitCar();
    RunFrames(2);
    GameObject* worldCar = WorldCar(c.name, 2, c.parked, {20, 0.6f, 20});
    check->AddCar(*worldCar);
    spawner->GoInCar();
    ASSERT_TRUE(spawner->inCar);
    GameObject* driven = &spawner->currentCar->gameObject();
    EXPECT_EQ(driven->name(), c.resource);
    EXPECT_FALSE(worldCar->activeSelf()) << "the world car hides while its replacement drives";
    EXPECT_GT(engine::Dot(driven->transform().up(), engine::Vec3::up()), 0.99f)
        << "the replacement stands upright (a parked car's world object is turned by -90 degrees)";
    engine::Ref<GameObject> replacement = driven;
    RunFrames(20);
    engine::Vec3 leftAt = driven->transform().position();
    spawner->ExitCar();
    Frame();
    EXPECT_FALSE(replacement) << "the replacement is destroyed";
    EXPECT_EQ(worldCar->activeSelf(), c.visibleAfterLeaving);
    EXPECT_LT(engine::Distance(worldCar->transform().position(), leftAt), 1e-3f)
        << "the world car is put where the car was left";
    // Everything that took the replacement has the own car back.
    EXPECT_EQ(spawner->car.get(), spawner->firstCar->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(pause->carRigid.get(), spawner->car.get());
    RunFrames(3);
}
INSTANTIATE_TEST_SUITE_P(Kinds, SpawnerWorldCarTest,
                         ::testing::Values(WorldCarCase{"TrafficCar", false, "traffic2", false},
                                           WorldCarCase{"ParkedCar", true, "parked2", true}));

TEST_F(SpawnerTest, RespawnCooldownsAndTheSpeedLimitOutsideFreeRide) {
    Config::freeRide = true;
    BuildScene();
    RunFrames(5);
    engine::LogCapture log;
    spawner->ResetCar();
    EXPECT_EQ(log.count("RESET CAR"), 1);
    spawner->ResetCar();
    EXPECT_EQ(log.count("RESET CAR"), 1) << "refused during the 1.5 s cooldown";
    RunSeconds(1.6f);
    spawner->ResetCar();
    EXPECT_EQ(log.count("RESET CAR"), 2);

    // Outside free ride: no respawn above 14 m/s, and a 3 s cooldown.
    Config::freeRide = false;
    RunSeconds(1.6f);
    spawner->car->setVelocity({0, 0, 20});
    spawner->ResetCar();
    EXPECT_FALSE(spawner->cantReset);
    spawner->car->setVelocity({0, 0, 5});
    spawner->ResetCar();
    EXPECT_TRUE(spawner->cantReset);
    EXPECT_NEAR(spawner->waitReset, 3.0f, 1e-4);
}

TEST_F(SpawnerTest, TheSavedPaintingGoesOnTheBodyAndABrokenOneIsAnEmptyTexture) {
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
        {"no painting: the factory texture", [] {}, 64, false},
        {"a painting",
         [] {
             auto t = engine::Texture2D::Create(8, 4);
             t->Fill({0.2f, 0.6f, 0.9f, 1});
             auto png = t->EncodeToPNG();
             engine::PlayerPrefs::SetString("car0", engine::Base64::Encode(png));
             engine::PlayerPrefs::SetInt("car0save", 1);
         },
         8, false},
        {"a broken painting",
         [] {
             engine::PlayerPrefs::SetString("car0", "not a picture");
             engine::PlayerPrefs::SetInt("car0save", 1);
         },
         2, true},
    };
    for (auto& c : cases) {
        engine::PlayerPrefs::DeleteAll();
        c.save();
        world().LoadScene(2);
        Frame();
        Config::freeRide = true;
        engine::LogCapture log;
        BuildScene();
        auto texture = std::dynamic_pointer_cast<engine::Texture2D>(bodyTexture());
        ASSERT_TRUE(texture) << c.what;
        EXPECT_EQ(texture->width(), c.width) << c.what;
        EXPECT_EQ(log.containsPart("is not an image"), c.error) << c.what;
    }
}
