// The driver seated in the player's own car, through the drive's own builders:
// the chosen one sits inside the cabin while the car is driven and is gone while
// the driver walks, and a new choice of driver is seated at once.
#include <gtest/gtest.h>

#include <string>

#include "content/cars/CarBodyMesh.h"
#include "content/cars/CarSpec.h"
#include "content/scenes/PlayerCarDriver.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class PlayerCarDriverTest : public DriveFixture {
protected:
    GameObject* seatedFigure(const char* who) {
        GameObject* car = spawner->firstCar.get();
        engine::Transform* t =
            car ? car->transform().Find(std::string("Chassis/Driver/") + who) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
};

struct DriverCase {
    bool isMan;
    const char* kept;
    const char* removed;
};

class ChosenDriverTest : public PlayerCarDriverTest,
                         public testing::WithParamInterface<DriverCase> {};

TEST_P(ChosenDriverTest, SitsInTheCabinWhileTheOwnCarIsDriven) {
    const DriverCase& c = GetParam();
    Config::freeRide = true;
    Config::isMan = c.isMan;
    BuildScene();
    RunFrames(2);
    GameObject* car = spawner->firstCar.get();
    ASSERT_NE(car, nullptr);
    GameObject* driver = seatedFigure(c.kept);
    ASSERT_NE(driver, nullptr) << "nobody in the car";
    EXPECT_EQ(seatedFigure(c.removed), nullptr) << "the other driver is still there";
    EXPECT_TRUE(driver->activeInHierarchy());

    // The head is in the cabin on the driver's side, under the roof.
    engine::Transform* head = driver->transform().Find("Body/Head");
    ASSERT_NE(head, nullptr);
    content::CabinPlacement cabin = content::CabinOf(content::PlayerCarSpec(Config::car));
    Vec3 local = car->transform().InverseTransformPoint(head->position());
    EXPECT_LT(local.x, 0) << "not on the left";
    EXPECT_GT(local.y, cabin.glassBaseY) << "below the windows";
    EXPECT_LT(local.y + 0.13f, cabin.roofY) << "through the roof";
    EXPECT_GT(local.z, cabin.roofRearZ);
    EXPECT_LT(local.z, cabin.roofFrontZ);

    // Out on foot the seat is empty; back in, the driver is there again.
    spawner->ExitCar();
    RunFrames(2);
    EXPECT_FALSE(driver->activeInHierarchy()) << "still seated with the driver on foot";
    check->AddCar(*car);
    ASSERT_TRUE(Tap("GoInCar"));
    RunFrames(2);
    EXPECT_TRUE(driver->activeInHierarchy()) << "not back in the car";
}

INSTANTIATE_TEST_SUITE_P(Drivers, ChosenDriverTest,
                         testing::Values(DriverCase{true, "Man", "Woman"},
                                         DriverCase{false, "Woman", "Man"}),
                         [](const auto& info) { return std::string(info.param.kept); });

// The first drive's intro asks for the driver once the car is there: the seat follows.
TEST_F(PlayerCarDriverTest, ChoosingTheOtherDriverSeatsThatOne) {
    Config::freeRide = true;
    Config::isMan = false;
    BuildScene();
    RunFrames(2);
    ASSERT_NE(seatedFigure("Woman"), nullptr);
    Config::isMan = true;
    spawner->UseChosenDriver();
    RunFrames(2);
    EXPECT_NE(seatedFigure("Man"), nullptr);
    EXPECT_EQ(seatedFigure("Woman"), nullptr);
}

}  // namespace
