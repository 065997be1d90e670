#pragma once
// Taps on the level carousel's cards: a finger lifted over the centred card
// activates it (its OnClick, and every other card's OnOtherMenuClick); over a
// card's own part (a SubMenuItem) while that card is centred, runs the part.
// Runs after every per-frame update, and leaves swipes and UI taps alone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Menu;
class SwipeHandler;

class TouchHandler : public engine::Component {
public:
    bool handleTouches = true;
    bool requireMenuItemToBeCentredForSelectiion = true;
    engine::Ref<SwipeHandler> _swipeHandler;
    engine::Ref<Menu> menu;  // the carousel on the same object when unset

    void Start() override;
    void LateUpdate() override;
};
