#pragma once
// The vehicle package's chase camera rig. It works out the camera pose on its
// own object (third person behind the car, the hood view, or a top view) and
// the field of view of the renderer's camera on it or under it. It carries the
// audio listener.
//
// Third person: the camera hangs on a critically damped spring behind the car
// (TPSPositionLag) and looks at a point on another, quicker spring
// (TPSLookLag), so it swings out in a turn and settles after it. Its height
// lags less on the ground than in the air: over a jump it stays low and looks
// up at the car instead of rising with it, and it backs off a little to keep
// the car framed. The view widens with speed and with nitro, and a hit shakes it.
#include "engine/core/Component.h"

namespace engine {

class RCC_CarControllerV3;

class RCC_Camera : public Component {
public:
    enum class CameraMode { TPS, FPS, TOP };

    Ref<RCC_CarControllerV3> playerCar;
    CameraMode cameraMode = CameraMode::TPS;
    bool useHoodCameraMode = true;  // the hood view may be chosen
    bool useTopCameraMode = true;

    float TPSDistance = 6.5f;
    float TPSHeight = 2.0f;
    float TPSHeightDamping = 8.0f;      // 1/s on the ground
    float TPSAirHeightDamping = 1.2f;   // 1/s while the car flies
    float TPSAirDistance = 2.0f;        // m further back while it flies
    float TPSRotationDamping = 4.0f;    // 1/s: how quickly the view turns after the car
    float TPSPositionLag = 0.12f;       // s: the position spring's smoothing time
    float TPSLookLag = 0.05f;           // s: the look point's
    float TPSLookHeight = 0.9f;         // m above the car's origin it looks at
    float TPSPitchAngle = 8.0f;         // degrees the view looks down besides
    Vec3 hoodOffset{0, 1.25f, 0.4f};    // used when the car has no "HoodCamera" child
    float topCameraDistance = 60.0f;
    // Field of view (degrees): at rest, at TPSFovFullSpeed km/h and over, and the extra with nitro.
    float TPSMinimumFOV = 60.0f;
    float TPSMaximumFOV = 72.0f;
    float TPSFovFullSpeed = 200.0f;
    float TPSNitroFOV = 8.0f;
    float targetFieldOfView = 60.0f;  // what the view is widening towards now
    // A hit's shake: metres of sway at full strength, and how fast it dies (1/s).
    float shakeAmplitude = 0.35f;
    float shakeDecay = 5.0f;

    // Follows the car, and has its body drawn between physics steps.
    void SetPlayerCar(GameObject* car);
    void RemovePlayerCar() { playerCar = nullptr; }
    // Next allowed view: third person -> hood -> top -> third person.
    void ChangeCamera();
    void ChangeCamera(CameraMode mode);
    // Shakes the view; strength 0..1 (a hit's impulse over a heavy crash's).
    void Shake(float strength);
    float shake() const { return shake_; }
    float fieldOfView() const { return fov_; }
    // The point the third-person view looks at (on its own spring).
    Vec3 lookPoint() const { return look_; }

    // The rig carries the scene's ears: car sounds fade with the distance to it.
    void Awake() override;
    void LateUpdate() override;

private:
    void placeThirdPerson(const Transform& car, float dt);
    void placeHood(const Transform& car);
    void placeTop(const Transform& car);
    void widen(float dt);
    Vec3 shakeOffset(float dt);

    float yaw_ = 0, height_ = 0, fov_ = 60, air_ = 0;
    Vec3 position_, velocity_, look_, lookVelocity_;
    float shake_ = 0, shakeTime_ = 0;
    bool placed_ = false;
};

}  // namespace engine
