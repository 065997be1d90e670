#pragma once
// Fades and switches off a whole branch of the UI: alpha multiplies every
// widget below, interactable false disables their input, blocksRaycasts false
// lets pointer rays pass through them.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine::ui
