/*
 * Keeps the chosen index inside the options, and on a change updates the caption before listeners
 * run.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine::ui {

void Dropdown::setValue(int v) {
    v = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
    if (captionText && value_ < int(options.size())) captionText->text = options[value_];
}

void Dropdown::OnPointerClick(Vec2) {
    // Avoids a remainder by zero.
    if (options.empty()) return;
    // With three options, index 2 steps to 3 % 3 = 0.
    setValue((value_ + 1) % int(options.size()));
}

}  // namespace engine::ui
