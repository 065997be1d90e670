/*
 * Copies the field of view each frame while both cameras are set.
 */
#include "game/camera/copyFieldOfView.h"

#include "engine/render/Camera.h"

void copyFieldOfView::Update() {
    if (cam && targetCam) cam->fieldOfView = targetCam->fieldOfView;
}
