// The chase camera: its springs, its field of view, jumps, teleports and shakes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class ChaseCameraTest : public testing_support::TestWorld {
protected:
    // A car without a body: the test moves it and sets what the camera reads.
    void SetUp() override {
        TestWorld::SetUp();
        car_ = GameObject::Create("car")->AddComponent<RCC_CarControllerV3>();
        car_->isGrounded = true;
        GameObject* rig = GameObject::Create("rig");
        view_ = rig->AddComponent<Camera>();
        chase_ = rig->AddComponent<RCC_Camera>();
        chase_->SetPlayerCar(&car_->gameObject());
        Frame();
    }
    Vec3 Wanted() const {
        Vec3 p = car_->transform().position() - car_->transform().forward() * chase_->TPSDistance;
        p.y = car_->transform().position().y + chase_->TPSHeight;
        return p;
    }
    Vec3 Eye() const { return chase_->transform().position(); }
    // Degrees between the view's axis and the car.
    float OffAxis() const {
        Vec3 toCar = (car_->transform().position() - Eye()).normalized();
        return std::acos(std::clamp(Dot(toCar, chase_->transform().forward()), -1.0f, 1.0f)) *
               kRad2Deg;
    }

    RCC_CarControllerV3* car_ = nullptr;
    Camera* view_ = nullptr;
    RCC_Camera* chase_ = nullptr;
};

// A car that darts sideways leaves the camera behind for a moment; then it
// settles where it belongs, the same at any frame rate.
TEST_F(ChaseCameraTest, TheCameraLagsBehindASuddenMoveAndSettles) {
    EXPECT_LT(Distance(Eye(), Wanted()), 1e-3f) << "the first frame places it at once";
    car_->transform().setPosition({3, 0, 0});
    Frame();
    float behind = Distance(Eye(), Wanted());
    EXPECT_GT(behind, 1.0f) << "no lag: the camera jumped with the car";
    EXPECT_LT(Distance(Eye(), {0, 2, -6.5f}), 2.5f) << "it moved too far in one frame";
    RunSeconds(2);
    EXPECT_LT(Distance(Eye(), Wanted()), 0.02f);
    EXPECT_LT(OffAxis(), 12.0f) << "it looks at the car once settled";
}

TEST_F(ChaseCameraTest, TheSpringMovesAlikeAtAnyFrameRate) {
    auto runAt = [&](float frameTime) {
        world().setFixedFrameTime(frameTime);
        car_->transform().setPosition({0, 0, 0});
        chase_->SetPlayerCar(&car_->gameObject());
        Frame();
        car_->transform().setPosition({3, 0, 0});
        RunFrames(int(std::lround(0.25f / frameTime)));
        return Eye();
    };
    Vec3 slow = runAt(1.0f / 30.0f), fast = runAt(1.0f / 144.0f);
    EXPECT_LT(Distance(slow, fast), 0.08f);
}

// The view opens with speed and more with nitro; the renderer's camera takes it.
TEST_F(ChaseCameraTest, TheViewWidensWithSpeedAndNitro) {
    struct Case {
        float kmh;
        bool nitro;
        float fov;
    } cases[] = {{0, false, 60}, {20, false, 60}, {110, false, 66}, {200, false, 72},
                 {320, false, 72}, {200, true, 80}, {-200, false, 72}};
    for (const Case& c : cases) {
        car_->speed = c.kmh;
        car_->boostInput = c.nitro ? 1.0f : 0.0f;
        RunSeconds(3);
        EXPECT_NEAR(view_->fieldOfView, c.fov, 0.3f) << c.kmh << " km/h, nitro " << c.nitro;
    }
    car_->speed = 0;
    car_->boostInput = 0;
    RunFrames(2);
    EXPECT_GT(view_->fieldOfView, 61.0f) << "it eases back rather than snapping";
    // An empty tank gives no boost.
    car_->useNOS = true;
    car_->NoS = 0;
    car_->boostInput = 1;
    RunSeconds(3);
    EXPECT_NEAR(view_->fieldOfView, 60, 0.3f);
}

// Over a jump the camera stays lower than the rising car and backs off, so
// the car stays in the picture instead of the camera riding up with it.
TEST_F(ChaseCameraTest, OverAJumpTheCarStaysFramed) {
    RunSeconds(1);
    car_->isGrounded = false;
    const float halfView = view_->fieldOfView * 0.5f;
    float worst = 0;
    for (int i = 0; i < 60; ++i) {  // a second's flight up to 6 m and back
        float t = float(i) / 60.0f;
        car_->transform().setPosition({0, 24 * t * (1 - t), 14 * t});
        Frame();
        worst = std::max(worst, OffAxis());
        if (i == 30) {
            EXPECT_LT(Eye().y, car_->transform().position().y + chase_->TPSHeight - 1.5f)
                << "the camera rode up with the car";
        }
    }
    EXPECT_LT(worst, halfView * 0.8f);
    car_->isGrounded = true;
    car_->transform().setPosition({0, 0, 14});
    RunSeconds(2);
    EXPECT_LT(Distance(Eye(), Wanted()), 0.05f) << "back behind the car once landed";
}

TEST_F(ChaseCameraTest, ACarPutElsewhereTakesTheCameraAlongAtOnce) {
    car_->transform().SetPositionAndRotation({500, 10, -300}, Quat::Euler(0, 90, 0));
    Frame();
    EXPECT_LT(Distance(Eye(), Wanted()), 1e-3f);
}

// A hit shakes the view by its strength and the shake dies away.
TEST_F(ChaseCameraTest, AHitShakesTheViewByItsStrength) {
    RunSeconds(1);
    auto sway = [&](float strength) {
        chase_->Shake(strength);
        float most = 0;
        for (int i = 0; i < 20; ++i) {
            Frame();
            most = std::max(most, Distance(Eye(), Wanted()));
        }
        RunSeconds(2);
        return most;
    };
    float none = sway(0), light = sway(0.2f), heavy = sway(1.0f);
    EXPECT_LT(none, 1e-3f);
    EXPECT_GT(light, 0.01f);
    EXPECT_GT(heavy, light * 2);
    EXPECT_LT(Distance(Eye(), Wanted()), 0.01f) << "still shaking two seconds on";
    EXPECT_EQ(chase_->shake(), 0.0f);
}
