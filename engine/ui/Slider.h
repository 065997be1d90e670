#pragma once
// A value between min and max, set by dragging along the widget's width.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;
    // Optional pictures of the value: the knob's horizontal anchors go to the value's
    // place along the track, the fill's right anchor too.
    Ref<RectTransform> handleRect, fillRect;

    float value() const { return value_; }
    void setValue(float v);
    float normalizedValue() const;
    // Moves the knob and the fill to the value.
    void UpdateVisuals();

    void OnPointerDown(Vec2 p) override {
        Selectable::OnPointerDown(p);
        OnDrag(p);
    }
    void OnDrag(Vec2 point) override;

private:
    float value_ = 0;
};

}  // namespace engine::ui
