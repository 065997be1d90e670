#pragma once
// Air control for stunts, on the driving camera. Swipe mode: each swipe
// gives the car one kick of torque in the swipe's direction as the camera
// sees it (up and down flip it, five times as hard as left and right roll
// it). Pedal mode: while the car flies, throttle and brake pitch it and the
// steering rolls it. Either way the world's gravity is heavier while the car
// is in the air, so jumps come down faster. The mode lasts for the app run
// (Config.isSwipe).
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/SwipeDirection.h"

namespace engine {
class GameObject;
class RCC_CarControllerV3;
class Rigidbody;
}  // namespace engine
namespace engine::ui {
class Toggle;
}
class SelectCar;
class sfxPlay;

class ExampleScene : public engine::Component {
public:
    static constexpr engine::Vec3 kAirGravity{0, -14.81f, 0};
    static constexpr engine::Vec3 kGroundGravity{0, -9.81f, 0};
    static constexpr float kLiftOff = 0.15f;  // s in the air before the pull grows

    engine::Vec3 m_vRotationDirection{};
    engine::SwipeDirection m_enCurrentDirection = engine::SwipeDirection::Touch;
    float m_fSpeed = 500;
    bool m_b8Direction = true;
    engine::Ref<engine::Rigidbody> rigid;
    // One swipe's kick about the view's forward axis, as a change of the car's spin
    // (rad/s), so a swipe turns a light hatchback and a heavy van alike; up and
    // down swipes kick five times as hard.
    float forceRot = 1.1f;
    engine::Ref<SelectCar> selectCar;
    engine::Ref<engine::RCC_CarControllerV3> car;
    bool inAir = false;
    engine::Ref<sfxPlay> sfx;
    engine::AudioClipPtr audi;
    bool PedalStunt = false;
    bool inAirPedal = false;
    float pedalXForce = 3500;  // N m of roll at full steering
    float pedalYForce = 8000;  // N m of pitch at full throttle (brake: the other way)
    engine::Ref<engine::ui::Toggle> swipe, buttons;
    bool isTutorial = false;

    // The car the player drives now (the spawner hands it over), or none.
    void SetCar(engine::GameObject* carObject);

    void swipeClick();
    void buttonsClick();
    void MyCallbackMethod(engine::SwipeDirection direction);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The torque of a swipe with the view's right and forward axes (world space).
    static engine::Vec3 SwipeTorque(engine::SwipeDirection direction, float forceRot,
                                    engine::Vec3 right, engine::Vec3 forward);

private:
    bool airborne() const;
    float airTime_ = 0;
};
