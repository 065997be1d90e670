/*
 * Turns swipes or pedal input into torque on the driven car and sets the world's gravity by its
 * time in the air. Start picks the control mode and registers the swipe callback. Update finds a
 * car if none was handed over, times the flight and sets the flags; FixedUpdate reads them to
 * apply pedal torque, while swipes arrive through MyCallbackMethod and kick at once.
 * Config::isSwipe carries the chosen mode into the next level.
 */
#include "game/stunts/ExampleScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/SwipeDetector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Toggle.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/core/Config.h"
#include "game/core/sfxPlay.h"
#include "game/drive/SelectCar.h"

namespace {
// The district whose far hills need a longer view.
constexpr int kFarDistrict = 4;
constexpr float kFarClip = 1500;
}  // namespace

// Null clears both references; Update then asks selectCar for a car again.
void ExampleScene::SetCar(engine::GameObject* carObject) {
    rigid = carObject ? carObject->GetComponent<engine::Rigidbody>() : nullptr;
    car = carObject ? carObject->GetComponent<engine::RCC_CarControllerV3>() : nullptr;
}

void ExampleScene::swipeClick() {
    // Set without notifying, so that moving the toggles does not call the click handlers again.
    if (swipe) swipe->SetIsOnWithoutNotify(true);
    if (buttons) buttons->SetIsOnWithoutNotify(false);
    PedalStunt = false;
    Config::isSwipe = true;
}

void ExampleScene::buttonsClick() {
    if (swipe) swipe->SetIsOnWithoutNotify(false);
    if (buttons) buttons->SetIsOnWithoutNotify(true);
    PedalStunt = true;
    Config::isSwipe = false;
}

void ExampleScene::Start() {
    if (Config::mapNumber == kFarDistrict)
        if (auto* view = gameObject().GetComponent<engine::Camera>()) view->farClipPlane = kFarClip;
    // A tutorial keeps the mode and pedal forces it was set up with.
    if (!isTutorial) {
        if (Config::isSwipe)
            swipeClick();
        else
            buttonsClick();
        pedalXForce = 3500;
        pedalYForce = 8000;
    }
    if (engine::GameObject* go = engine::GameObject::Find("SwipeController"))
        if (auto* detector = go->GetComponent<engine::SwipeDetector>()) {
            // The callback holds a Ref, not this: a swipe after the component is gone finds null
            // and does nothing.
            engine::Ref<ExampleScene> self(this);
            detector->SetCallback([self](engine::SwipeDirection d) {
                if (ExampleScene* s = self.get()) s->MyCallbackMethod(d);
            });
        }
}

bool ExampleScene::airborne() const {
    // groundedAll is true while the car flies; FlightBonus and ForwardSpinPos read it the same
    // way.
    return car && car->groundedAll;
}

void ExampleScene::Update() {
    // Only the car being driven flies: on foot (the car left standing) the
    // world keeps its usual gravity.
    bool driving = !selectCar || selectCar->inCar;
    // A frame on the ground or on foot restarts the count. With 0.1 s frames the first in the air
    // leaves the pull at 9.81, the second (0.2 s, past 0.15) raises it to 14.81.
    if (driving && airborne())
        airTime_ += engine::Time::deltaTime();
    else
        airTime_ = 0;
    // A wheel lifting over a kerb is no jump: the heavier pull starts once the
    // car has really left the ground.
    if (car) engine::Physics::setGravity(airTime_ > kLiftOff ? kAirGravity : kGroundGravity);
    if (!rigid) {
        if (selectCar && selectCar->car) SetCar(&selectCar->car->gameObject());
        return;
    }
    if (PedalStunt) {
        inAir = false;
        inAirPedal = airborne();
    } else {
        inAir = airborne();
    }
}

void ExampleScene::FixedUpdate() {
    if (!PedalStunt || !inAirPedal || !rigid || !car) return;
    // Full throttle gives 8000 and full brake -8000; both together cancel out. The axes used below
    // are the car's own, not the camera's as for a swipe.
    float pitch = (car->gasInput - car->brakeInput) * pedalYForce;
    float roll = -car->steerInput * pedalXForce;
    engine::Transform& body = rigid->gameObject().transform();
    rigid->AddTorque(body.right() * pitch + body.forward() * roll);
}

engine::Vec3 ExampleScene::SwipeTorque(engine::SwipeDirection direction, float forceRot,
                                       engine::Vec3 r, engine::Vec3 f) {
    using D = engine::SwipeDirection;
    // At forceRot 1.1 an up swipe gives 5.5 about the right axis, and up-right adds -1.1 about the
    // forward axis.
    switch (direction) {
        case D::Up:
            return r * (5 * forceRot);
        case D::Down:
            return r * (-5 * forceRot);
        case D::Left:
            return f * forceRot;
        case D::Right:
            return f * -forceRot;
        case D::UpRight:
            return r * (5 * forceRot) - f * forceRot;
        case D::DownRight:
            return r * (-5 * forceRot) - f * forceRot;
        case D::DownLeft:
            return r * (-5 * forceRot) + f * forceRot;
        case D::UpLeft:
            return r * (5 * forceRot) + f * forceRot;
        default:
            return {};
    }
}

void ExampleScene::MyCallbackMethod(engine::SwipeDirection direction) {
    m_enCurrentDirection = direction;
    m_fSpeed = 600;
    if (direction == engine::SwipeDirection::Touch) {
        m_vRotationDirection = {};
        return;
    }
    if (sfx && audi) sfx->play(audi);
    if (!rigid) return;
    engine::Transform& view = transform();
    engine::Vec3 torque = SwipeTorque(direction, forceRot, view.right(), view.forward());
    m_vRotationDirection = torque.normalized();
    // A velocity change ignores mass, and repeated swipes add up.
    rigid->AddTorque(torque, engine::ForceMode::VelocityChange);
}
