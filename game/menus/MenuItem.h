#pragma once
// A card of the level carousel: what a tap on it runs when it is centred, and
// what it runs when another card is tapped.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

class MenuItem : public engine::Component {
public:
    std::vector<std::function<void()>> OnClick;
    std::vector<std::function<void()>> OnOtherMenuClick;

    void Click() const {
        for (const auto& f : OnClick) f();
    }
    void OtherMenuClick() const {
        for (const auto& f : OnOtherMenuClick) f();
    }
};
