#include "game/drive/PlayerOrbitCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void PlayerOrbitCamera::OnEnable() {
    if (target) yaw = target->transform().eulerAngles().y;
}

void PlayerOrbitCamera::LateUpdate() {
    if (!target) return;
    float dt = engine::Time::unscaledDeltaTime();
    yaw += engine::Input::GetAxis("Mouse X") * turnSpeed * dt;
    engine::Transform& t = target->transform();
    // The camera keeps its own heading: the driver turns to where it walks, the view does not.
    engine::Quat orbit = engine::Quat::Euler(pitch, yaw, 0);
    engine::Vec3 focus = t.position() + engine::Vec3{0, height, 0};
    transform().SetPositionAndRotation(focus - orbit * engine::Vec3::forward() * distance, orbit);
}
