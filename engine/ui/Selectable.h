#pragma once
// A widget the pointer can work: it gets press, release and click from the
// event system while it is interactable (its own flag and every canvas group
// above it allow it). Its target graphic is what the pointer hits.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;
    // Tint of the target graphic while not interactable, multiplied in when drawn.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    // Called by the event system; `point` is in canvas units.
    virtual void OnPointerDown(Vec2 point) { pressed_ = true; }
    virtual void OnPointerUp(Vec2 point) { pressed_ = false; }
    virtual void OnPointerClick(Vec2 point) {}
    virtual void OnDrag(Vec2 point) {}

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
