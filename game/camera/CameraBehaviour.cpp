/*
 * Each physics step first eases the camera towards the target, then swings it round the target by
 * the mouse turn.
 */
#include "game/camera/CameraBehaviour.h"

#include "engine/core/Time.h"
#include "engine/input/CrossPlatformInputManager.h"

using engine::Vec3;

void CameraBehaviour::FixedUpdate() {
    if (!Target) return;
    engine::Transform& me = transform();
    Vec3 centre = Target->transform().position();
    float share = engine::Clamp01(engine::Time::fixedDeltaTime() * SmoothSpeed);
    me.setPosition(engine::Lerp(me.position(), centre, share));
    float turn = engine::CrossPlatformInputManager::GetAxis("Mouse X") * MouseSensivity;
    if (turn == 0) return;
    engine::Quat orbit = engine::Quat::AngleAxis(turn, Vec3::up());
    // Turning offset and rotation by the same angle keeps the target at the same place in the
    // picture.
    me.SetPositionAndRotation(centre + orbit * (me.position() - centre), orbit * me.rotation());
}
