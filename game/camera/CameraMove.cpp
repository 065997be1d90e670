/*
 * Runs one of three views per frame, picked in LateUpdate by ModeAngle. Awake and Start find the
 * rig and camera and seed the state; Update switches the rig on or off. The chase view, and the
 * interior view without InterieurCam, start from the pose the rig has left on this object and
 * adjust it. Input only changes state: setRotate adds to rotateView and ChangeAngleCam sets
 * ModeAngle, and the next LateUpdate acts on both. Between frames currentDistance remembers how
 * far the chase camera has been pulled in, and cameraFreePos holds the free view's spot.
 */
#include "game/camera/CameraMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/camera/Smoothing.h"

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kNearClip = 0.65f;
constexpr float kInteriorNearClip = 0.1f;
constexpr float kViewFieldOfView = 60;
constexpr float kFreeRefreshDistance = 260;  // m, |dx| + |dz|
constexpr float kLookReturnTime = 0.6f;      // s
constexpr float kLookReturnSpeed = 80;       // degrees a second

// Unit vector pointing behind and above a target that faces +z; callers scale it by a distance.
// For 19 degrees it is (0, 0.326, -1) before scaling to length one and about (0, 0.310, -0.951)
// after.
Vec3 BackwardUp(float elevation) {
    return Vec3{0, std::sin(elevation * engine::kDeg2Rad), -1}.normalized();
}
}  // namespace

// Looks on this object, then among its children, then falls back to the main camera. The result
// can still be null, so callers check it.
engine::Camera* CameraMove::view() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) camera = gameObject().GetComponentInChildren<engine::Camera>();
    return camera ? camera : engine::Camera::main();
}

void CameraMove::Awake() {
    if (!rig) rig = GetComponent<engine::RCC_Camera>();
    if (!thisTransform) thisTransform = &gameObject();
    if (engine::Camera* camera = view()) camera->nearClipPlane = kNearClip;
}

void CameraMove::Start() {
    followRigTarget();
    if (!target) target = myAircraft;
    backwardUp = BackwardUp(AngleDefault);
    rotateView = {0, 80, 0};  // the camera swings in from the side
    // Without this flag returnLookOffset would ignore the starting offset and the camera would
    // stay at the side.
    isRotation = true;
    currentDistance = distance;
    if (target) {
        targetPosition = target->transform().position() + Vec3::up() * UpDefault;
        Vec3 fwd = target->transform().forward();
        currentRotationAngle = std::atan2(fwd.x, fwd.z) * engine::kRad2Deg;
        currentHeight = (targetPosition + backwardUp * distance).y;
    }
    if (rig && !DynamicCam) {
        // The chase view sits where it belongs every frame.
        rig->TPSPositionLag = rig->TPSLookLag = 0;
        rig->TPSRotationDamping = rig->TPSHeightDamping = rig->TPSAirHeightDamping = 1e4f;
    }
}

// The rig follows whichever car the player is in; so does this.
void CameraMove::followRigTarget() {
    // Called every working frame, so a target set by hand lasts only while the rig has no
    // playerCar.
    if (rig && rig->playerCar) myAircraft = target = &rig->playerCar->gameObject();
}

void CameraMove::Update() {
    // The rig is off in the free view, where it would otherwise compete for the camera's position.
    if (rig) rig->setEnabled(isWork && ModeAngle != 2);
}

void CameraMove::LateUpdate() {
    if (!isWork) return;
    // Must come before the null check, since it may supply the target, and before the views, which
    // all read it.
    followRigTarget();
    if (!target) return;
    float dt = engine::Time::deltaTime();
    if (ModeAngle == 0 || ModeAngle == 1) returnLookOffset(dt);
    if (ModeAngle == 0) chase(dt);
    if (ModeAngle == 1) interior();
    if (ModeAngle == 2) free();
}

void CameraMove::returnLookOffset(float dt) {
    if (!isRetourAngleNormal || !isRotation) return;
    // Damping only creeps towards zero, so once each axis is within 0.1 degrees the offset snaps
    // to zero and the work stops until setRotate raises isRotation again.
    if (std::fabs(rotateView.x) < 0.1f && std::fabs(rotateView.y) < 0.1f &&
        std::fabs(rotateView.z) < 0.1f) {
        rotateView = {};
        isRotation = false;
        return;
    }
    rotateView =
        smoothing::SmoothDamp(rotateView, {}, velocity, kLookReturnTime, dt, kLookReturnSpeed);
}

void CameraMove::chase(float dt) {
    if (rig && rig->cameraMode != engine::RCC_Camera::CameraMode::TPS) return;
    engine::Transform& me = transform();
    // The rig has placed the camera behind the car on its springs; the aim is its look point.
    Vec3 aim = rig ? rig->lookPoint() : target->transform().position() + Vec3::up() * UpDefault;
    targetPosition = aim;
    Vec3 placed = me.position();
    Vec3 offset = placed - aim;
    if (!rig) {
        // Only the target's yaw is used, so a car that pitches or rolls does not tip the camera's
        // place.
        Quat heading = Quat::Euler(0, target->transform().eulerAngles().y, 0);
        offset = heading * backwardUp * distance;
    }
    // The look offset turns the camera about the aim point, in the view's own heading.
    float viewYaw = std::atan2(-offset.x, -offset.z) * engine::kRad2Deg;
    // The inverse heading below takes the offset into the view's own frame, where pitch turns
    // about the view's side axis; the heading in currentRotation then brings it back to world
    // space.
    Quat heading = Quat::Euler(0, viewYaw, 0);
    currentRotation = heading * Quat::Euler(rotateView);
    Vec3 turned = currentRotation * (heading.inverse() * offset);
    normalCam = aim + turned;
    distanceFromheli = turned.length();
    if (distanceFromheli < 1e-3f) return;
    newDirection = turned * (1.0f / distanceFromheli);
    direction = newDirection;

    Vec3 at = normalCam;
    // Probing outwards from the aim finds the obstacle nearest to it, and the sphere's radius
    // keeps the camera some way off the surface.
    if (engine::Physics::SphereCast(aim, radiusCam, newDirection, hit, distanceFromheli,
                                    layerMask)) {
        // In at once; out no faster than dezoom.
        if (hit.distance > currentDistance + dezoom * dt)
            currentDistance += dezoom * dt;
        else
            currentDistance = hit.distance;
        at = aim + newDirection * currentDistance;
    } else if (currentDistance < distanceFromheli) {
        // At 2.5 m/s, going from 2 m back out to 6.5 m takes 1.8 s; the minimum stops the last
        // step from overshooting.
        currentDistance = std::min(currentDistance + dezoom * dt, distanceFromheli);
        at = aim + newDirection * currentDistance;
    } else {
        // Follows the unblocked distance down as well, so a later obstacle is measured from where
        // the camera really was.
        currentDistance = distanceFromheli;
    }
    if (Distance(at, placed) < 1e-4f) return;  // the rig's own pose stands
    float tilt = rig ? rig->TPSPitchAngle * 0.5f : 0;
    Vec3 look = aim - at;
    // With the camera practically on the aim point there is no usable look direction, so the probe
    // line reversed stands in.
    if (look.sqrLength() < 1e-6f) look = -newDirection;
    me.SetPositionAndRotation(at, Quat::LookRotation(look, Vec3::up()) * Quat::Euler(tilt, 0, 0));
}

void CameraMove::interior() {
    engine::Transform& me = transform();
    // Setting the pose from InterieurCam anew each frame keeps the look offset from piling up. The
    // rig branch below multiplies onto the current rotation, so it relies on the rig rewriting
    // that rotation every frame.
    if (InterieurCam) {
        me.SetPositionAndRotation(InterieurCam->transform().position(),
                                  InterieurCam->transform().rotation() * Quat::Euler(rotateView));
        return;
    }
    // The rig has put it at the hood.
    me.setRotation(me.rotation() * Quat::Euler(rotateView));
}

float CameraMove::FreeFieldOfView(float distanceToTarget) {
    // Falls linearly from 60 degrees at the target to 34 at 90 m and 8 from 180 m on.
    float fov = 60 - 52 * std::min(distanceToTarget / 180.0f, 1.0f);
    return engine::Clamp(fov, 8, 60);
}

void CameraMove::free() {
    engine::Transform& me = transform();
    Vec3 car = target->transform().position();
    auto refresh = [&] {
        Vec3 cam = me.position();
        cameraFreeRefreshDist = std::fabs(cam.x - car.x) + std::fabs(cam.z - car.z);
    };
    refresh();
    if (cameraFreeRefreshDist > kFreeRefreshDistance) {
        chooseFreePosition();
        // Moved before measuring again, so that cameraFreeRefreshDist describes the new spot.
        me.setPosition(cameraFreePos);
        refresh();
    }
    if (engine::Camera* camera = view())
        camera->fieldOfView = FreeFieldOfView(Distance(cameraFreePos, car));
    me.setPosition(cameraFreePos);
    if ((car - cameraFreePos).sqrLength() > 1e-6f)
        me.setRotation(Quat::LookRotation(car - cameraFreePos, Vec3::up()));
}

void CameraMove::chooseFreePosition() {
    if (!target) return;
    auto sign = [] { return engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f; };
    float s1 = sign(), s2 = sign();
    float a = float(engine::Random::Range(0, 5));
    float b = float(engine::Random::Range(0, 10)), c = float(engine::Random::Range(0, 10));
    // Each offset is at least 5 m along the target's own axes, so the spot never lands on its
    // origin. With a = 2, b = 3, c = 7, s1 = -1 and s2 = 1 it is 7 m up, 8 m behind and 12 m to
    // the right.
    cameraFreePos = target->transform().position() + target->transform().up() * (5 + a) +
                    target->transform().forward() * (s1 * (5 + b)) +
                    target->transform().right() * (s2 * (5 + c));
    playZoom = true;
    playDeZoom = false;
}

void CameraMove::ChangeAngleCam(int mode) {
    ModeAngle = mode;
    // An unknown mode is still stored, and LateUpdate then runs no view at all.
    if (mode < 0 || mode > 2) return;
    engine::Camera* camera = view();
    if (rig) rig->setEnabled(isWork && mode != 2);
    if (mode == 0) {
        if (rig) rig->ChangeCamera(engine::RCC_Camera::CameraMode::TPS);
        if (camera) camera->nearClipPlane = kNearClip;
        currentDistance = distance;
    } else if (mode == 1) {
        if (rig) rig->ChangeCamera(engine::RCC_Camera::CameraMode::FPS);
        // The closer near plane keeps cabin parts less than 0.65 m away from being cut out of the
        // picture.
        if (camera) camera->nearClipPlane = kInteriorNearClip;
    } else {
        // The target has to be current first, because chooseFreePosition measures from it and does
        // nothing without one.
        followRigTarget();
        chooseFreePosition();
        if (camera) camera->nearClipPlane = kNearClip;
    }
    // Undoes the free view's zoom, which may have narrowed the field to 8 degrees.
    if (camera) camera->fieldOfView = kViewFieldOfView;
}

void CameraMove::setRotate(Vec3 rotate) {
    rotateView = rotateView + rotate;
    // Only the lower pitch is limited, and only in the chase view: -20 plus a gesture of -5 is
    // held at the default -22.
    if (ModeAngle == 0 && rotateView.x < minAngle) rotateView.x = minAngle;
    isRotation = true;
}

void CameraMove::SetAngle(float angleY) {
    AngleDefault = angleY;
    backwardUp = BackwardUp(AngleDefault);
    // The rig's camera height for that elevation above its look point.
    if (rig)
        rig->TPSHeight =
            rig->TPSLookHeight + rig->TPSDistance * std::tan(angleY * engine::kDeg2Rad);
}
