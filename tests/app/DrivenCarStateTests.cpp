// The state dump's car, read from a real drive: its speed is the body's, now.
#include <gtest/gtest.h>

#include "app/StateDump.h"
#include "tests/game/drive/DriveFixture.h"

namespace {

class DrivenCarStateTest : public DriveFixture {};

TEST_F(DrivenCarStateTest, AnEmptyCarThatCameToRestReportsNoSpeed) {
    Config::freeRide = true;
    BuildScene();
    input->KeyDown("up");
    RunFrames(150);
    input->KeyUp("up");
    auto moving = CaptureDrivenCar();
    ASSERT_TRUE(moving);
    // Without real speed here, the near-zero reading later would prove nothing.
    EXPECT_GT(moving->speedKmh, 20);
    EXPECT_TRUE(moving->driverInCar);

    spawner->ExitCar();
    // The frames give the empty car time to roll to a stop before it is read again.
    RunFrames(500);
    auto parked = CaptureDrivenCar();
    ASSERT_TRUE(parked);
    EXPECT_FALSE(parked->driverInCar);
    EXPECT_LT(parked->speedKmh, 1)
        << "the controller's figure is stale: " << spawner->currentCar->speed;
    // The dump must still follow the car the driver has left.
    EXPECT_EQ(parked->position, spawner->car->transform().position());
}

}  // namespace
