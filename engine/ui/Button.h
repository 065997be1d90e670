#pragma once
// A push button: onPress when the pointer goes down on it, onRelease when it
// comes up, onClick when it comes up still over the button.
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable {
public:
    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;

    void OnPointerDown(Vec2 point) override {
        Selectable::OnPointerDown(point);
        onPress.Invoke();
    }
    void OnPointerUp(Vec2 point) override {
        Selectable::OnPointerUp(point);
        onRelease.Invoke();
    }
    void OnPointerClick(Vec2) override { onClick.Invoke(); }
};

}  // namespace engine::ui
