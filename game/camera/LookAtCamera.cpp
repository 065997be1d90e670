/*
 * Start settles which camera to follow, then face turns the object towards it.
 */
#include "game/camera/LookAtCamera.h"

#include "engine/render/Camera.h"

void LookAtCamera::Start() {
    // Decided once, so losing an assigned camera later stops the turning instead of switching to
    // the main one.
    followMain_ = !lookAtCamera;
    if (lookOnlyOnAwake) face();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake) face();
}

engine::Camera* LookAtCamera::camera() const {
    return followMain_ ? engine::Camera::main() : lookAtCamera.get();
}

void LookAtCamera::face() {
    engine::Camera* cam = camera();
    if (!cam) return;
    engine::Vec3 at = cam->transform().position();
    if ((at - transform().position()).sqrLength() > 1e-8f) transform().LookAt(at);
}
