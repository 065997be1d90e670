// The two-wheelers' thrown rider, as the drive's builder makes him: space gives
// him a shove along his chest's facing; while he sits it does nothing to him.
#include <gtest/gtest.h>

#include "content/scenes/BikeScreens.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/PullRagdoll.h"
#include "game/vehicles/BikeStation.h"
#include "game/vehicles/RiderRagdoll.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {
class RiderPullTest : public DriveFixture {};
}  // namespace

TEST_F(RiderPullTest, SpaceShovesTheThrownRiderAlongHisChestsFacingAndLeavesASeatedOneBe) {
    BuildScene();
    scenes::BikeStop stop = scenes::BuildBikeStop(drive, true, {8, 0, 0}, 0);
    RunFrames(10);
    RiderRagdoll& ragdoll = *stop.station->ragdoll;
    GameObject* chest = ragdoll.parts[1].get();
    ASSERT_EQ(chest->name(), "RagdollChest");
    const Vec3 seatedAt = chest->transform().position();
    PressKey("space");
    RunFrames(5);
    EXPECT_LT(engine::Distance(chest->transform().position(), seatedAt), 0.01f)
        << "a seated rider was shoved";

    // Thrown off a standing motorbike, with space pressed as he leaves the seat:
    // without the shove he would only start to fall.
    ragdoll.SetRagdoll(true);
    const Vec3 facing = chest->transform().forward();
    input->KeyDown("space");
    Frame();  // he leaves the seat; the shove goes into the next step
    Frame();
    input->KeyUp("space");
    EXPECT_GT(engine::Dot(chest->GetComponent<engine::Rigidbody>()->velocity(), facing), 2.0f)
        << "no shove";
}
