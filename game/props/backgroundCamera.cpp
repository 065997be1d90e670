/*
 * Copies the field of view from camTarget to cam every frame.
 */
#include "game/props/backgroundCamera.h"

#include "engine/render/Camera.h"

void backgroundCamera::Update() {
    if (cam && camTarget) cam->fieldOfView = camTarget->fieldOfView;
}
