#include "engine/vehicle/RCC_Camera.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace engine {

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
    placed_ = true;
}

void RCC_Camera::placeThirdPerson(const Transform& car, float dt) {
    Vec3 fwd = car.forward();
    float carYaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
    float wantedHeight = car.position().y + TPSHeight;
    if (!placed_) {
        yaw_ = carYaw;
        height_ = wantedHeight;
    }
    yaw_ += DeltaAngle(yaw_, carYaw) * Clamp01(TPSRotationDamping * dt);
    height_ = Lerp(height_, wantedHeight, Clamp01(TPSHeightDamping * dt));
    Quat heading = Quat::Euler(0, yaw_, 0);
    Vec3 pos = car.position() - heading * Vec3::forward() * TPSDistance;
    pos.y = height_;
    transform().SetPositionAndRotation(pos, heading * Quat::Euler(TPSPitchAngle, 0, 0));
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
