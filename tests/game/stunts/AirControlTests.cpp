#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/SwipeDetector.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Toggle.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "tests/game/stunts/StuntFixture.h"

using engine::SwipeDirection;
using engine::Vec3;

namespace {

class AirControlTest : public StuntFixture {
protected:
    void SetUp() override {
        StuntFixture::SetUp();
        BuildStunts();
        Land();
        auto* buttons =
            engine::GameObject::Find("MobileInput")->GetComponent<engine::RCC_MobileButtons>();
        held = std::dynamic_pointer_cast<engine::HeldControls>(buttons->source);
        ASSERT_TRUE(held);
    }
    // The car let go `height` m up, still: it falls with its wheels off the ground.
    void Drop(float height) {
        car->isKinematic = false;
        StopBody(car->gameObject());
        car->transform().SetPositionAndRotation({0, height, 0}, {});
        Frame();
    }
    // A finger from the screen's centre by `delta` pixels, lifted a frame later.
    void SwipeBy(engine::Vec2 delta) {
        engine::SwipeRecognizer& r = drive.stunts.swipes->recognizer();
        engine::Vec2 at{640, 360};
        r.Feed({{.fingerId = 0, .position = at, .phase = engine::TouchPhase::Began}});
        r.Feed({{.fingerId = 0,
                 .position = at + delta,
                 .deltaPosition = delta,
                 .phase = engine::TouchPhase::Ended}});
    }
    // The car's spin about its own right axis, rad/s (positive: nose down).
    float Pitching() const { return Dot(car->angularVelocity(), car->transform().right()); }

    std::shared_ptr<engine::HeldControls> held;
};

}  // namespace

TEST_F(AirControlTest, GravityIsHeavierInEveryFrameTheCarFliesAndNormalOnTheGround) {
    // Seconds in the air, then down: past a short lift the pull is heavier in every frame.
    const float flights[] = {1.0f, 0.5f, 0.1f, 2.0f};
    for (float seconds : flights) {
        Fly();
        float flown = engine::Time::deltaTime();
        for (; flown < seconds; flown += engine::Time::deltaTime()) {
            // (Within a frame of the lift-off moment either is right.)
            if (std::fabs(flown - ExampleScene::kLiftOff) > 0.03f)
                EXPECT_EQ(engine::Physics::gravity().y,
                          flown > ExampleScene::kLiftOff ? -14.81f : -9.81f)
                    << seconds << " s flight, " << flown << " s in";
            Frame();
        }
        Land();
        EXPECT_FALSE(controller->groundedAll);
        EXPECT_EQ(engine::Physics::gravity().y, -9.81f) << "landed from " << seconds << " s";
    }
    // On foot the world's gravity is the usual one, whatever the car left behind reports.
    Land();
    spawner->ExitCar();
    controller->groundedAll = true;
    Frame();
    ASSERT_FALSE(spawner->inCar);
    EXPECT_EQ(engine::Physics::gravity().y, -9.81f);
}

TEST_F(AirControlTest, BeforeAnyCarTheSceneKeepsItsGravity) {
    air->selectCar = nullptr;
    air->SetCar(nullptr);
    engine::Physics::setGravity({0, -3, 0});
    RunFrames(3);
    EXPECT_EQ(engine::Physics::gravity().y, -3);
}

TEST_F(AirControlTest, PedalModeTurnsTheCarWithTheThrottleOnlyInTheAir) {
    // From a standstill, half a second of throttle: how far the nose dips and how fast it goes.
    auto launch = [&] {
        Land();
        held->Press("gas");
        RunFrames(25);
        held->Release("gas");
        return std::pair{car->transform().forward().y, controller->speed};
    };
    launch();  // the engine and gearbox warm, so both launches start alike
    auto bySwipeMode = launch();

    ASSERT_TRUE(Tap("PedalMode"));
    EXPECT_TRUE(air->PedalStunt);
    EXPECT_FALSE(Config::isSwipe);
    EXPECT_TRUE(air->buttons->isOn());
    EXPECT_FALSE(air->swipe->isOn());
    auto byPedalMode = launch();
    EXPECT_NEAR(byPedalMode.first, bySwipeMode.first, 1e-3f) << "on the ground the throttle drives";
    held->Press("gas");
    Drop(40);
    RunFrames(20);
    EXPECT_GT(Pitching(), 0.5f) << "the throttle in the air tips the nose down";
    held->Release("gas");

    ASSERT_TRUE(Tap("SwipeMode"));
    EXPECT_FALSE(air->PedalStunt);
    EXPECT_TRUE(Config::isSwipe);
    held->Press("gas");
    Drop(40);
    RunFrames(20);
    EXPECT_LT(std::fabs(Pitching()), 0.2f) << "in swipe mode the pedals leave the car alone";
}

TEST_F(AirControlTest, ASwipeKicksTheCarAsTheCameraSeesItEvenOnTheGround) {
    // Up and down swipes flip the car, five times as hard as left and right roll it.
    const Vec3 r{1, 0, 0}, f{0, 0, 1};
    const float k = 1000;
    struct Case {
        SwipeDirection d;
        Vec3 torque;
    };
    const Case cases[] = {
        {SwipeDirection::Up, {5 * k, 0, 0}},        {SwipeDirection::Down, {-5 * k, 0, 0}},
        {SwipeDirection::Left, {0, 0, k}},          {SwipeDirection::Right, {0, 0, -k}},
        {SwipeDirection::UpRight, {5 * k, 0, -k}},  {SwipeDirection::DownRight, {-5 * k, 0, -k}},
        {SwipeDirection::DownLeft, {-5 * k, 0, k}}, {SwipeDirection::UpLeft, {5 * k, 0, k}},
        {SwipeDirection::Touch, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_LT(engine::Distance(ExampleScene::SwipeTorque(c.d, k, r, f), c.torque), 1e-3f)
            << int(c.d);

    // Through the scene's swipe recogniser, with the car on its wheels.
    RunFrames(30);
    SwipeBy({0, -300});
    EXPECT_EQ(air->m_enCurrentDirection, SwipeDirection::Down);
    RunFrames(2);
    EXPECT_LT(Pitching(), -0.5f) << "a swipe down lifts the nose";
    Land();
    RunFrames(30);
    SwipeBy({2, 3});
    EXPECT_EQ(air->m_enCurrentDirection, SwipeDirection::Touch);
    RunFrames(2);
    EXPECT_LT(std::fabs(Pitching()), 0.2f) << "a plain touch turns nothing";
}

TEST_F(AirControlTest, ASwipeDownOverARealJumpLandsABackFlip) {
    // Lifted 30 m, a flying start forward; one swipe down, then the rings count.
    car->isKinematic = false;
    car->transform().SetPositionAndRotation({0, 30, 0}, {});
    car->setVelocity({0, 4, 20});
    car->setAngularVelocity({});
    Frame();
    engine::LogCapture log;
    SwipeBy({0, -300});
    for (int i = 0; i < 300 && !log.contains("BACKWARD FLIP"); ++i) Frame();
    EXPECT_TRUE(log.contains("BACKWARD FLIP"));
}
