#pragma once
// A choice among options. A click steps to the next option (wrapping), which
// serves a touch screen without a pop-up list; captionText shows the choice.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    UiEvent<int> onValueChanged;
    Ref<Text> captionText;

    int value() const { return value_; }
    void setValue(int v);
    void RefreshShownValue();
    void OnPointerClick(Vec2) override;

private:
    int value_ = 0;
};

}  // namespace engine::ui
