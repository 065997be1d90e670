#pragma once
// The vehicle package's chase camera rig. It only works out the camera pose
// on its own object (third person behind the car, the hood view, or a top
// view); a renderer camera on the rig (or its child) draws from there. It
// carries the audio listener.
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
    float TPSHeightDamping = 8.0f;
    float TPSRotationDamping = 4.0f;
    float TPSPitchAngle = 8.0f;       // degrees the view looks down
    Vec3 hoodOffset{0, 1.25f, 0.4f};  // used when the car has no "HoodCamera" child
    float topCameraDistance = 60.0f;
    float targetFieldOfView = 60.0f;  // the renderer's camera reads it

    // Follows the car, and has its body drawn between physics steps.
    void SetPlayerCar(GameObject* car);
    void RemovePlayerCar() { playerCar = nullptr; }
    // Next allowed view: third person -> hood -> top -> third person.
    void ChangeCamera();
    void ChangeCamera(CameraMode mode);

    // The rig carries the scene's ears: car sounds fade with the distance to it.
    void Awake() override;
    void LateUpdate() override;

private:
    void placeThirdPerson(const Transform& car, float dt);
    void placeHood(const Transform& car);
    void placeTop(const Transform& car);

    float yaw_ = 0, height_ = 0;
    bool placed_ = false;
};

}  // namespace engine
