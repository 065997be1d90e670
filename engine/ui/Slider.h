#pragma once
// A value between min and max, set by dragging along the widget's width.
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    float normalizedValue() const;

    void OnPointerDown(Vec2 p) override {
        Selectable::OnPointerDown(p);
        OnDrag(p);
    }
    void OnDrag(Vec2 point) override;

private:
    float value_ = 0;
};

}  // namespace engine::ui
