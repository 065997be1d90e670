#pragma once
// A tappable part of a level card (its play badge): it answers only while its
// card is centred.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MenuItem;

class SubMenuItem : public engine::Component {
public:
    engine::Ref<MenuItem> OwnerMenu;
    std::vector<std::function<void()>> OnClick;

    void Click() const {
        for (const auto& f : OnClick) f();
    }
};
