/*
 * Moves the camera's body a fraction of the remaining way each physics step, so it eases in: with
 * a 0.02 s step, speed 6 and the doubled rotspeed 3 both give 0.12 of the gap.
 */
#include "game/vehicles/HoverCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void HoverCamera::FixedUpdate() {
    if (!CarTransform || !rigid) return;
    float dt = engine::Time::fixedDeltaTime();
    const engine::Transform& car = CarTransform->transform();
    engine::Vec3 target = car.position() - car.forward() * distance + car.up() * up;
    rigid->MovePosition(engine::Lerp(rigid->position(), target, engine::Clamp01(speed * dt)));
    rigid->MoveRotation(
        engine::Quat::Slerp(rigid->rotation(), car.rotation(), engine::Clamp01(rotspeed * 2 * dt)));
}
