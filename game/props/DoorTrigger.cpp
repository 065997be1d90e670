/*
 * A tap flips the target angle, and every update turns the door toward it, so a tap in mid-swing
 * reverses the motion.
 */
#include "game/props/DoorTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

void DoorTrigger::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::Vec3 p = engine::Input::mousePosition();
        Tap({p.x, p.y});
    }
    engine::Quat target = engine::Quat::Euler(0, 0, angle);
    // Each update covers part of the remaining turn, a tenth at 0.02 seconds, so the swing slows
    // as it closes in. The clamp stops frames over 0.2 seconds from overshooting.
    transform().setLocalRotation(engine::Quat::Slerp(
        transform().localRotation(), target, engine::Clamp01(5 * engine::Time::deltaTime())));
}

void DoorTrigger::Tap(engine::Vec2 screenPoint) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Ray ray = cam->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit)) return;
    if (!hit.collider || &hit.collider->gameObject() != &gameObject()) return;
    isOpened = !isOpened;
    angle = isOpened ? kOpenAngle : 0;
}
