/*
 * Maps a horizontal drag to a value, and the value back to handle and fill anchors; dragging goes
 * through setValue, which calls the handlers only when the value differs.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::setValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // Refreshed even without a change, as the range or the linked parts may have been altered
        // since.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
    if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = t;
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::OnDrag(Vec2 point) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    UiRect r = rt->canvasRect();
    // On a track 200 wide starting at 100, a point at 150 gives t = 0.25.
    float t = r.width > 0 ? Clamp01((point.x - r.x) / r.width) : 0;
    setValue(Lerp(minValue, maxValue, t));
}

}  // namespace engine::ui
