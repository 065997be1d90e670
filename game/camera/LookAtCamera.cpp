#include "game/camera/LookAtCamera.h"

#include "engine/render/Camera.h"

void LookAtCamera::Start() {
    if (!lookAtCamera) lookAtCamera = engine::Camera::main();
    if (lookOnlyOnAwake) face();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake) face();
}

void LookAtCamera::face() {
    if (!lookAtCamera) return;
    engine::Vec3 to = lookAtCamera->transform().position() - transform().position();
    if (to.sqrLength() > 1e-8f) transform().LookAt(lookAtCamera->transform().position());
}
