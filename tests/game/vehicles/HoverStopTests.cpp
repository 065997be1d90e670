// The hover car's stop as the drive's builders make it: its button shows only
// near the hover car, taking it hands over the controls and the camera, the
// car's own keys fly it, and leaving puts the player's car down beside it.
#include <gtest/gtest.h>

#include "content/scenes/HoverScreens.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/vehicles/HoverController.h"
#include "game/vehicles/HoverStation.h"
#include "tests/game/drive/DriveFixture.h"

using engine::Vec3;

namespace {

class HoverStopTest : public DriveFixture {
protected:
    scenes::HoverStop stop;
    void BuildWithHoverAt(Vec3 at) {
        BuildScene();
        stop = scenes::BuildHoverStop(drive, at, 0);
        RunFrames(10);
    }
    engine::RCC_CarControllerV3* Car() { return spawner->currentCar.get(); }
};

TEST_F(HoverStopTest, TheButtonShowsOnlyNearTheHoverCar) {
    BuildWithHoverAt({8, 0, 0});
    EXPECT_TRUE(Shown("enterHover"));
    stop.hover->hoverBody->setPosition({40, 1.5f, 0});
    RunFrames(2);
    EXPECT_FALSE(Shown("enterHover"));
}

TEST_F(HoverStopTest, TakingTheHoverCarHandsOverControlsAndCameraAndTheCarKeysFlyIt) {
    BuildWithHoverAt({8, 0, 0});
    ASSERT_TRUE(Tap("enterHover"));
    Frame();
    EXPECT_TRUE(stop.station->riding);
    EXPECT_TRUE(Shown("HoverControls"));
    EXPECT_TRUE(Shown("HoverCamera"));
    EXPECT_FALSE(Shown("CarCamera"));
    EXPECT_FALSE(Car()->canControl) << "the car stands while the hover car flies";

    Vec3 from = stop.car->transform().position();
    input->KeyDown("up");
    RunSeconds(2);
    input->KeyUp("up");
    Vec3 moved = stop.car->transform().position() - from;
    EXPECT_GT(moved.z, 5) << "the car's gas key pushes the hover car along its nose";
    EXPECT_EQ(Car()->gasInput, 0) << "and not the car";
}

TEST_F(HoverStopTest, LeavingPutsTheCarDownBesideTheHoverCar) {
    BuildWithHoverAt({8, 0, 0});
    ASSERT_TRUE(Tap("enterHover"));
    Frame();
    ASSERT_TRUE(Tap("hoverForward"));  // a tap: pressed and released at once
    RunFrames(5);
    ASSERT_TRUE(Tap("leaveHover"));
    RunFrames(2);
    EXPECT_FALSE(stop.station->riding);
    EXPECT_TRUE(Shown("CarCamera"));
    EXPECT_FALSE(Shown("HoverCamera"));
    EXPECT_FALSE(Shown("HoverControls"));
    EXPECT_TRUE(Car()->canControl);
    Vec3 d = Car()->transform().position() - stop.car->transform().position();
    EXPECT_NEAR(std::hypot(d.x, d.z), 4, 0.5f);
}

}  // namespace
