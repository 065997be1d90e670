#include "game/vehicles/BikeController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

using engine::Vec3;

namespace {
constexpr float kKmh = 3.6f;
constexpr float kDegrees = 57.2957795f;
constexpr float kStandstill = 0.5f;  // m/s: under it the brake backs the vehicle up
}  // namespace

void BikeController::Awake() {
    rigid_ = gameObject().GetComponent<engine::Rigidbody>();
}

engine::Rigidbody* BikeController::rigid() const {
    return rigid_.get();
}

void BikeController::ForceStopControl() {
    canControl = false;
    gasInput = brakeInput = steerInput = 0;
}

void BikeController::FixedUpdate() {
    engine::Rigidbody* body = rigid_.get();
    if (!body) return;
    lastVelocity = body->velocity();
    lastAngularVelocity = body->angularVelocity();
    const engine::Transform& t = transform();
    float forward = engine::Dot(body->velocity(), t.forward());
    speed = forward * kKmh;
    float gas = canControl ? std::clamp(gasInput, 0.0f, 1.0f) : 0.0f;
    float brake = canControl ? std::clamp(brakeInput, 0.0f, 1.0f) : 0.0f;
    float steer = canControl ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;

    float drive = speed < maxSpeed ? gas * motorTorque : 0.0f;
    float braking = 0;
    if (brake > 0) {
        if (forward > kStandstill) {
            braking = brake * brakeTorque;
        } else if (-speed < maxReverseSpeed) {
            drive -= brake * reverseTorque;
        }
    }
    // Nobody on it: it rolls to a stop by itself.
    if (!canControl) braking = 0.1f * brakeTorque;
    int driven = std::max<int>(1, int(drivenWheels.size()));
    for (const WheelRef& w : drivenWheels)
        if (w) w->motorTorque = drive / float(driven);
    for (const WheelRef& w : allWheels)
        if (w) w->brakeTorque = braking;
    float atSpeed = std::clamp(std::abs(speed) / maxSpeed, 0.0f, 1.0f);
    float angle = steer * (maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * atSpeed);
    for (const WheelRef& w : steeredWheels)
        if (w) w->steerAngle = angle;
    if (balance && canControl) holdUp(*body, engine::Time::fixedDeltaTime());
}

void BikeController::holdUp(engine::Rigidbody& body, float) {
    const engine::Transform& t = transform();
    Vec3 nose = t.forward();
    Vec3 level = engine::Cross(nose, Vec3::up());  // left, level with the ground
    if (level.length() < 0.2f) return;             // nose straight up or down: nothing to hold
    level = level.normalized();
    // Roll: how far the up axis leans to the right of the vertical plane along the nose.
    float roll = std::atan2(-engine::Dot(t.up(), level), engine::Dot(t.up(), Vec3::up()));
    float lean = std::clamp(std::abs(speed) / 30.0f, 0.0f, 1.0f) * steerInput * maxLean / kDegrees;
    float rollRate = engine::Dot(body.angularVelocity(), nose);
    // Positive roll about the nose tips the top to the left, so the torque pushes back.
    float accel = leanStiffness * (roll - lean) - leanDamping * rollRate;
    body.AddTorque(nose * accel, engine::ForceMode::Acceleration);
}

void BikeController::Update() {
    for (std::size_t i = 0; i < allWheels.size() && i < wheelModels.size(); ++i) {
        engine::WheelCollider* w = allWheels[i].get();
        engine::GameObject* model = wheelModels[i].get();
        if (!w || !model) continue;
        Vec3 p;
        engine::Quat q;
        w->GetWorldPose(p, q);
        model->transform().SetPositionAndRotation(p, q);
    }
}
