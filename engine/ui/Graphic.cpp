/*
 * Finds a graphic's RectTransform through its game object.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

// Looked up on every call; no pointer is cached here.
RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

}  // namespace engine::ui
