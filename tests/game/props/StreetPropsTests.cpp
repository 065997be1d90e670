// The props as the drive's builders place them, played with the player's car:
// the pieces by the kiosk, the harbour's surf and shadow, the hills of the
// sky, the pedals' tint, the DIM button and the hint on the pause screen.
#include <gtest/gtest.h>

#include "content/scenes/StreetProps.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/props/RealSky.h"
#include "tests/game/drive/DriveFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Runs the drive scene with the extra props and controls placed in it. SetUp builds the scene and
// lets it run ten frames so that the spawner has its car. A test then builds a prop or finds a
// control, moves the car or sends an input, runs frames and reads the outcome. Frames have to pass
// between the cause and the check, since the props react as the scene updates. The car pointer is
// shared, does not own the car, and is taken once, so it holds only while the spawner keeps that
// car.
class StreetPropsTest : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        BuildScene();
        RunFrames(10);
        car = spawner->currentCar.get();
        // A fatal failure here makes gtest skip the test body, so the tests use the car without
        // checking it again.
        ASSERT_NE(car, nullptr);
    }
    // Puts the player's car at rest at `at`, turned by `yaw`.
    void PlaceCar(Vec3 at, float yaw = 0) {
        // The body and the transform are both set, so physics and scene agree on the place before
        // the next frame. The velocities are cleared, or the car would carry its last motion into
        // the new spot.
        auto* body = car->GetComponent<engine::Rigidbody>();
        body->setPosition(at);
        body->setRotation(engine::Quat::Euler(0, yaw, 0));
        body->setVelocity({});
        body->setAngularVelocity({});
        car->transform().SetPositionAndRotation(at, engine::Quat::Euler(0, yaw, 0));
    }
    // The engine:: qualifier is needed: without it the name finds this member first and the call
    // recurses.
    static float Angle(engine::Quat a, engine::Quat b) { return engine::Angle(a, b); }
    engine::RCC_CarControllerV3* car = nullptr;
};

TEST_F(StreetPropsTest, LanternsHangLevelAsTheMillWheelTurns) {
    scenes::StreetProps props = scenes::BuildStreetProps({30, 0, 30}, 90);
    ASSERT_EQ(props.lanterns.size(), 8u);
    engine::Quat wheelBefore = props.wheel->transform().rotation();
    RunSeconds(3);
    // Shows that the wheel really moved, so the lantern check below cannot pass just because
    // everything stood still.
    EXPECT_GT(Angle(props.wheel->transform().rotation(), wheelBefore), 20) << "the wheel turns";
    // Level means the yaw of 90 given to the builder, with no pitch or roll picked up from the
    // wheel.
    for (GameObject* lantern : props.lanterns)
        EXPECT_LT(Angle(lantern->transform().rotation(), engine::Quat::Euler(0, 90, 0)), 0.5f);
}

TEST_F(StreetPropsTest, TheCratesAreOneMeshAndOneColliderWhereTheyStood) {
    scenes::StreetProps props = scenes::BuildStreetProps({30, 0, 30}, 0);
    Frame();
    GameObject* stack = props.crates;
    // The crates are merged into the stack's own mesh, so no child objects remain.
    EXPECT_EQ(stack->transform().childCount(), 0);
    ASSERT_TRUE(stack->GetComponent<engine::MeshFilter>()->mesh);
    EXPECT_EQ(stack->GetComponent<engine::MeshCollider>()->sharedMesh,
              stack->GetComponent<engine::MeshFilter>()->mesh);
    // The top crate's lid, 1.6 m up over the stack's middle.
    Vec3 top = stack->transform().position() + Vec3{0, 5, 0};
    engine::RaycastHit hit;
    // The ray starts 5 m above the stack's origin and is 10 m long, so it ends 5 m below it. With
    // the origin at y 0, the lid is met 3.4 m down.
    ASSERT_TRUE(engine::Physics::Raycast(top, Vec3::down(), hit, 10));
    EXPECT_NEAR(hit.point.y, 1.6f, 0.01f);
}

TEST_F(StreetPropsTest, TheShelterRoofGoesWhileTheCarIsUnderIt) {
    scenes::StreetProps props = scenes::BuildStreetProps({30, 0, 30}, 0);
    Frame();
    ASSERT_TRUE(props.shelterRoof->activeSelf());
    Vec3 under = props.shelterRoof->transform().position();
    // Only the roof's x and z are used: its y is the height of the roof, while the car belongs on
    // the ground beneath.
    PlaceCar({under.x, 0.6f, under.z});
    RunFrames(3);
    EXPECT_FALSE(props.shelterRoof->activeSelf());
    PlaceCar({under.x + 20, 0.6f, under.z});
    RunFrames(3);
    EXPECT_TRUE(props.shelterRoof->activeSelf());
}

TEST_F(StreetPropsTest, ACarKnocksAConeFlyingAndItStandsInItsPlaceAgainLater) {
    scenes::StreetProps props = scenes::BuildStreetProps({30, 0, 30}, 0);
    Frame();
    GameObject* cone = props.cones.back();  // the first the car comes to
    const Vec3 stand = cone->transform().position();
    // As a trigger the standing cone gives no push back; it turns solid only once it is loose.
    EXPECT_TRUE(cone->GetComponent<engine::BoxCollider>()->isTrigger);
    // The car comes along the pavement, on the gas.
    PlaceCar(stand + Vec3{-30, 0.6f, 0}, 90);
    // Yaw 90 points the nose along +x, and the car starts 30 m short of the cone on that side, so
    // throttle alone brings it there.
    input->KeyDown("up");
    // Covering 30 m in 3.8 s from rest takes an average of about 8 m/s. A slower car would need a
    // longer run here.
    RunSeconds(3.8f);
    input->KeyUp("up");
    RunSeconds(0.5f);
    ASSERT_NE(cone->GetComponent<engine::Rigidbody>(), nullptr) << "knocked loose";
    EXPECT_FALSE(cone->GetComponent<engine::BoxCollider>()->isTrigger) << "solid while loose";
    EXPECT_GT((cone->transform().position() - stand).length(), 0.5f) << "and sent off";
    // The car is moved away first so that it cannot hit the cone again, or stand in its place,
    // during the wait.
    PlaceCar({0, 0.6f, 0});
    RunSeconds(6);
    // Exact equality holds because the cone is put back at its stored place, not left to settle
    // there by physics.
    EXPECT_EQ(cone->transform().position(), stand);
    EXPECT_EQ(cone->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(cone->GetComponent<engine::BoxCollider>()->isTrigger);
}

TEST_F(StreetPropsTest, TheFigureByTheKioskShufflesOnTheSpot) {
    scenes::StreetProps props = scenes::BuildStreetProps({30, 0, 30}, 0);
    RunSeconds(2);
    auto* anim = props.zombie->GetComponentInChildren<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("walk"));
}

TEST_F(StreetPropsTest, TheSurfIsHeardOnTheShoreAndAShadowFollowsAFlyingCarOverTheSea) {
    scenes::HarbourProps harbour =
        scenes::BuildHarbourProps({{60, 4, 0}, {40, 14, 40}}, -0.45f, 2.5f);
    auto* surf = harbour.surf->GetComponent<engine::AudioSource>();
    auto* shadow = harbour.shadow->GetComponent<engine::MeshRenderer>();
    RunSeconds(1.2f);  // the shadow finds the player's car
    EXPECT_FALSE(surf->isPlaying());
    EXPECT_FALSE(shadow->enabled());

    PlaceCar({60, 0.6f, 5});
    RunFrames(3);
    EXPECT_TRUE(surf->isPlaying());
    PlaceCar({60, 8, 5});
    auto* body = car->GetComponent<engine::Rigidbody>();
    // Without gravity the car stays near a height of 8 for the frames that follow instead of
    // starting to fall.
    body->useGravity = false;
    RunFrames(2);
    EXPECT_TRUE(shadow->enabled());
    Vec3 at = harbour.shadow->transform().position();
    EXPECT_NEAR(at.x, car->transform().position().x, 0.3f);
    // The shadow lies 0.05 above the -0.45 given to the builder, however high the car flies.
    EXPECT_NEAR(at.y, -0.4f, 1e-3f);
    // Gravity comes back before the car is set down, so the last checks run with an ordinary car.
    body->useGravity = true;
    PlaceCar({0, 0.6f, 0});
    RunFrames(3);
    EXPECT_FALSE(surf->isPlaying());
    EXPECT_FALSE(shadow->enabled());
}

TEST_F(StreetPropsTest, TheHillsAreDrawnOnlyByTheSkyCameraBehindTheDrivesViews) {
    auto* carCam = drive.cameras.carCamera->GetComponent<engine::Camera>();
    RealSky* sky = scenes::BuildDistantHills({0, 0, 0}, {carCam});
    ASSERT_NE(sky->skyCamera.get(), nullptr);
    // The builder changes the camera it is handed: clearing depth alone leaves the picture already
    // drawn by the sky camera as the background.
    EXPECT_EQ(carCam->clearFlags, engine::CameraClearFlags::Depth);
    for (engine::Transform* ridge : sky->transform().children()) {
        // The sky camera is itself a child of the sky and is no ridge, so it is passed over.
        if (ridge == &sky->skyCamera->transform()) continue;
        EXPECT_EQ(ridge->gameObject().layer(), sky->skyBoxLayer);
        EXPECT_EQ(carCam->cullingMask & (1 << sky->skyBoxLayer), 1 << sky->skyBoxLayer)
            << "the car's camera is told to clear depth only, not to skip the layer";
    }
    RunFrames(5);
    // Only the rotation is compared: the sky camera turns with the view.
    EXPECT_LT(Angle(sky->skyCamera->transform().rotation(), carCam->transform().rotation()), 0.1f);
}

TEST_F(StreetPropsTest, APedalIsTintedWhileHeld) {
    GameObject* gas = GameObject::Find("Gas");
    ASSERT_NE(gas, nullptr);
    auto* image = gas->GetComponent<engine::ui::Image>();
    auto* button = gas->GetComponent<engine::ui::Button>();
    const engine::Color rest = image->color;
    button->OnPointerDown({});
    Frame();
    EXPECT_NE(image->color, rest);
    // The tint must not swallow the press: the same pointer event still has to reach the car's
    // throttle.
    EXPECT_GT(car->gasInput, 0) << "and still drives";
    button->OnPointerUp({});
    Frame();
    EXPECT_EQ(image->color, rest);
}

TEST_F(StreetPropsTest, DimFadesTheOnScreenControlsAndLightsItsLampUntilPressedAgain) {
    auto* group = drive.driving.carControl->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    auto* lamp = GameObject::Find("DimLamp")->GetComponent<engine::ui::Image>();
    const engine::Color off = lamp->color;
    ASSERT_TRUE(Tap("DimControls"));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_NE(lamp->color, off);
    // The second tap must restore both the full alpha and the lamp's first colour, so the button
    // works as a toggle.
    ASSERT_TRUE(Tap("DimControls"));
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(lamp->color, off);
}

TEST_F(StreetPropsTest, TheFlipHintTurnsOnThePauseScreenWhileTheGameStandsStill) {
    pause->pause();
    Frame();
    ASSERT_TRUE(Shown("FlipHint"));
    // With the time scale at 0 scaled time stands still, so the hint can turn only by unscaled
    // time.
    ASSERT_EQ(engine::Time::timeScale(), 0);
    GameObject* hint = GameObject::Find("FlipHint");
    engine::Quat before = hint->transform().localRotation();
    RunSeconds(0.4f);  // a quarter of the turn
    // 90 degrees in 0.4 s is 225 degrees a second, a full turn in 1.6 s. The 5 degrees of slack
    // allow for about 0.02 s of frame rounding.
    EXPECT_NEAR(Angle(hint->transform().localRotation(), before), 90, 5);
}

}  // namespace
