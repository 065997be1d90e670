/*
 * On waking, switches the preview's object and camera off and the game's on.
 */
#include "game/drive/GamePreview.h"

#include "engine/core/GameObject.h"

void GamePreview::Awake() {
    if (preview) preview->SetActive(false);
    if (previewCam) previewCam->setEnabled(false);
    if (cam) cam->setEnabled(true);
    if (allUI) allUI->SetActive(true);
}
