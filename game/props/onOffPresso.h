#pragma once
// A button that dims and restores a group of the interface: `Click` switches
// the group's alpha between `alphao` and 1.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class CanvasGroup;
}

class onOffPresso : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvaso;
    bool one = false;  // the group is dimmed
    float alphao = 0.3f;
    void Click();
};
