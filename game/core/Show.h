#pragma once
// Shows or hides a scene object that a builder may have left unset (then nothing happens).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

inline void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
