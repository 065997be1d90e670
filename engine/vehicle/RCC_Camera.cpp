#include "engine/vehicle/RCC_Camera.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace engine {

namespace {

// A critically damped spring towards target (smoothing time in seconds),
// exact for any step: the camera moves the same at 30 or 144 frames a second.
Vec3 SpringTowards(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    if (smoothTime <= 1e-4f) {
        velocity = {};
        return target;
    }
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    return target + (change + temp) * decay;
}

// The share of the way a value moves towards its target in dt at a rate (1/s).
float Approach(float rate, float dt) { return 1.0f - std::exp(-std::max(rate, 0.0f) * dt); }

}  // namespace

void RCC_Camera::Awake() {
    if (!GetComponent<AudioListener>()) gameObject().AddComponent<AudioListener>();
}

void RCC_Camera::SetPlayerCar(GameObject* car) {
    playerCar = car ? car->GetComponent<RCC_CarControllerV3>() : nullptr;
    placed_ = false;
    // What the camera follows is drawn between physics steps, or it judders on screen.
    if (Rigidbody* body = car ? car->GetComponent<Rigidbody>() : nullptr)
        body->interpolation = RigidbodyInterpolation::Interpolate;
}

void RCC_Camera::ChangeCamera() {
    CameraMode next = cameraMode;
    for (int i = 0; i < 3; ++i) {
        next = static_cast<CameraMode>((static_cast<int>(next) + 1) % 3);
        if (next == CameraMode::FPS && !useHoodCameraMode) continue;
        if (next == CameraMode::TOP && !useTopCameraMode) continue;
        break;
    }
    ChangeCamera(next);
}

void RCC_Camera::ChangeCamera(CameraMode mode) {
    if (mode == CameraMode::FPS && !useHoodCameraMode) mode = CameraMode::TPS;
    cameraMode = mode;
    placed_ = false;
}

void RCC_Camera::Shake(float strength) { shake_ = std::max(shake_, Clamp01(strength)); }

void RCC_Camera::LateUpdate() {
    if (!playerCar) return;
    const Transform& car = playerCar->transform();
    float dt = Time::deltaTime();
    switch (cameraMode) {
        case CameraMode::TPS:
            placeThirdPerson(car, dt);
            break;
        case CameraMode::FPS:
            placeHood(car);
            break;
        case CameraMode::TOP:
            placeTop(car);
            break;
    }
    widen(dt);
    placed_ = true;
}

void RCC_Camera::placeThirdPerson(const Transform& car, float dt) {
    const RCC_CarControllerV3& c = *playerCar;
    Vec3 fwd = car.forward();
    float carYaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
    // How much the car is in the air, eased in and out over a fraction of a second.
    air_ = placed_ ? Lerp(air_, c.isGrounded ? 0.0f : 1.0f, Approach(4.0f, dt)) : 0.0f;
    float wantedHeight = car.position().y + TPSHeight;
    float distance = TPSDistance + TPSAirDistance * air_;
    Vec3 wantedLook = car.position() + Vec3::up() * TPSLookHeight;
    // A car put somewhere else (a respawn, a teleport) takes the camera with it at once.
    if (placed_ && Distance(look_, wantedLook) > std::max(TPSDistance, 1.0f) * 5) placed_ = false;
    if (!placed_) {
        air_ = 0;
        distance = TPSDistance;
        yaw_ = carYaw;
        height_ = wantedHeight;
    }
    yaw_ += DeltaAngle(yaw_, carYaw) * Approach(TPSRotationDamping, dt);
    height_ = Lerp(height_, wantedHeight,
                   Approach(Lerp(TPSHeightDamping, TPSAirHeightDamping, air_), dt));
    Quat heading = Quat::Euler(0, yaw_, 0);
    Vec3 wanted = car.position() - heading * Vec3::forward() * distance;
    wanted.y = height_;
    if (!placed_) {
        position_ = wanted;
        look_ = wantedLook;
        velocity_ = lookVelocity_ = {};
    } else {
        position_ = SpringTowards(position_, wanted, velocity_, TPSPositionLag, dt);
        look_ = SpringTowards(look_, wantedLook, lookVelocity_, TPSLookLag, dt);
    }
    Vec3 at = position_ + shakeOffset(dt);
    Vec3 view = look_ - at;
    Quat rotation = view.sqrLength() > 1e-6f ? Quat::LookRotation(view, Vec3::up()) : heading;
    transform().SetPositionAndRotation(at, rotation * Quat::Euler(TPSPitchAngle * 0.5f, 0, 0));
}

// A sway that dies away: two slow waves on each axis, out of step.
Vec3 RCC_Camera::shakeOffset(float dt) {
    if (shake_ <= 0.001f) {
        shake_ = 0;
        return {};
    }
    shakeTime_ += dt;
    float a = shake_ * shakeAmplitude, t = shakeTime_;
    Vec3 offset = transform().right() * (a * (std::sin(t * 47.0f) * 0.6f + std::sin(t * 29.0f) * 0.4f)) +
                  Vec3::up() * (a * (std::sin(t * 53.0f + 1.3f) * 0.6f + std::sin(t * 31.0f) * 0.4f));
    shake_ *= 1.0f - Approach(shakeDecay, dt);
    return offset;
}

// Faster and with nitro the view opens up; the renderer's camera takes it.
void RCC_Camera::widen(float dt) {
    const RCC_CarControllerV3& c = *playerCar;
    float speed = std::fabs(c.speed);
    float share = Clamp01((speed - 20.0f) / std::max(TPSFovFullSpeed - 20.0f, 1.0f));
    bool nitro = c.boostInput > 0.5f && (!c.useNOS || c.NoS > 0);
    float wanted = cameraMode == CameraMode::TPS
                       ? Lerp(TPSMinimumFOV, TPSMaximumFOV, share) + (nitro ? TPSNitroFOV : 0.0f)
                       : TPSMinimumFOV;
    targetFieldOfView = wanted;
    fov_ = placed_ ? Lerp(fov_, wanted, Approach(3.0f, dt)) : wanted;
    Camera* camera = GetComponent<Camera>();
    if (!camera) camera = gameObject().GetComponentInChildren<Camera>();
    if (camera) camera->fieldOfView = fov_;
}

void RCC_Camera::placeHood(const Transform& car) {
    if (Transform* hood = car.FindDeep("HoodCamera")) {
        transform().SetPositionAndRotation(hood->position(), hood->rotation());
        return;
    }
    transform().SetPositionAndRotation(car.TransformPoint(hoodOffset), car.rotation());
}

void RCC_Camera::placeTop(const Transform& car) {
    Vec3 fwd = car.forward();
    float yaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
    transform().SetPositionAndRotation(car.position() + Vec3::up() * topCameraDistance,
                                       Quat::Euler(90, yaw, 0));
}

}  // namespace engine
