#pragma once
// The driving camera's views: 0 chase, 1 interior, 2 free.
//
// Chase: the spring rig on the same object (engine::RCC_Camera: lag, jump
// framing, a wider view with speed, shakes) places the camera; this turns it
// by the player's look offset about the aim point, and keeps it in front of
// whatever blocks the view (layerMask): a sphere probe from the aim point pulls
// the camera in at once, and once the way is clear it backs out at dezoom m/s.
// Interior: at InterieurCam (else the rig's hood view) turned by the look offset.
// Free: a fixed spot near the car chosen at random, zooming in as the car goes
// away, a new spot once it is 260 m off.
// The look offset returns to zero by itself unless setResetView(false).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Camera;
class RCC_Camera;
}  // namespace engine

class CameraMove : public engine::Component {
public:
    float DistanceDefault = 9;  // not read by the views
    float AngleDefault = 19;    // degrees of elevation above the target (SetAngle)
    float UpDefault = 3;        // m
    float minAngle = -22;       // lowest pitch of the look offset in the chase view
    bool DynamicCam = true;     // the chase view lags the car
    float heightDamping = 0.1f, rotationDamping = 0.13f;
    engine::Ref<engine::GameObject> target;
    float distance = 6.5f;  // m
    float dezoom = 2.5f;    // m/s the camera backs out at once the view is clear
    float radiusCam = 0.6f;
    engine::Ref<engine::GameObject> thisTransform;
    float currentDistance = 0;
    engine::Vec3 normalCam;
    int layerMask = (1 << 4) | (1 << 9);
    engine::Quat currentRotation;
    engine::Vec3 direction, backwardUp, rotateView;
    bool isRetourAngleNormal = true;
    bool isRotation = true;
    engine::Vec3 velocity;
    engine::Ref<engine::GameObject> myAircraft;
    engine::Vec3 targetPosition;
    float distanceFromheli = 0;
    engine::RaycastHit hit;
    int ModeAngle = 0;
    engine::Ref<engine::GameObject> InterieurCam;
    float currentHeight = 0, currentRotationAngle = 0;
    bool isFollowPitch = false;
    engine::Vec3 newDirection;
    bool isWork = true;  // off (drowning), the camera stays where it is
    float cameraFreeRefreshDist = 0;
    engine::Vec3 cameraFreePos;
    bool playZoom = false, playDeZoom = false;
    // The spring rig that places the chase and hood views (on this object when not given).
    engine::Ref<engine::RCC_Camera> rig;

    void Awake() override;
    void Start() override;
    // The rig places the chase and hood views only while the camera works at all.
    void Update() override;
    void LateUpdate() override;

    // View buttons and the look gesture.
    void ChangeAngleCam(int mode);
    void setRotate(engine::Vec3 rotate);
    void setResetView(bool b) { isRetourAngleNormal = b; }
    void SetAngle(float angleY);

    // The free view's field of view for a target that far away.
    static float FreeFieldOfView(float distanceToTarget);

private:
    engine::Camera* view();
    void followRigTarget();
    void returnLookOffset(float dt);
    void chase(float dt);
    void interior();
    void free();
    void chooseFreePosition();
};
