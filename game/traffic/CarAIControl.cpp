/*
 * Each frame turns the target's position into pedal and steering inputs for the car controller.
 * Awake finds the controller and marks it as driven by this component; Update then overwrites its
 * inputs, so values set elsewhere last only until the next Update.
 */
#include "game/traffic/CarAIControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

using engine::Vec3;

void CarAIControl::Awake() {
    if (!car) car = GetComponent<engine::RCC_CarControllerV3>();
    if (engine::RCC_CarControllerV3* c = car.get()) {
        c->AIController = true;
        c->AiCar = this;
    }
}

void CarAIControl::release() {
    engine::RCC_CarControllerV3* c = car.get();
    if (!c) return;
    c->gasInput = 0;
    c->brakeInput = 1;
    c->handbrakeInput = 1;
}

void CarAIControl::Update() {
    engine::RCC_CarControllerV3* c = car.get();
    if (!c) return;
    engine::GameObject* to = target.get();
    if (!driving || !to) {
        release();
        c->steerInput = 0;
        return;
    }
    // In the car's own frame z is ahead and x is to the side, so a bearing of 0 means straight
    // ahead.
    const Vec3 local = transform().InverseTransformPoint(to->transform().position());
    const float bearing = std::atan2(local.x, local.z) * engine::kRad2Deg;
    const float turn = std::min(std::abs(bearing), 90.0f) / 90.0f;
    // With the defaults and a fast enough car, a bearing of 45 degrees gives turn 0.5 and 45 * (1
    // - 0.6 * 0.5) = 31.5; from 90 degrees on it is 18.
    const float wanted =
        std::min(cruiseSpeed, c->maxspeed) * (1.0f - (1.0f - cautiousTurnSpeed) * turn);
    const float speed = c->speed;
    float gas = 0, brake = 0;
    // Gas and brake exclude each other. Braking scales with the relative excess: at a wanted speed
    // of 45, going 54 gives 9 * 2 / 45 = 0.4. The floor of 1 keeps the divisor above zero.
    if (speed < wanted)
        gas = std::clamp((wanted - speed) * accelSensitivity, 0.0f, 1.0f);
    else
        brake =
            std::clamp((speed - wanted) * brakeSensitivity / std::max(wanted, 1.0f), 0.0f, 1.0f);
    c->gasInput = gas;
    c->brakeInput = brake;
    c->handbrakeInput = 0;
    c->steerInput = std::clamp(bearing * steerSensitivity, -1.0f, 1.0f);
}
