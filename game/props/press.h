#pragma once
// Tints a button's image while it is held: `pressColor` from the press,
// `unpressColor` from the release and whenever the button is shown.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

class press : public engine::Component {
public:
    engine::Ref<engine::ui::Image> im;
    engine::Color pressColor{1, 0.62f, 0.1f, 1};
    engine::Color unpressColor = engine::Color::white();

    void OnEnable() override { Up(); }
    // The button's press and release.
    void Down();
    void Up();

    // Tints `button`'s own image while it is held, leaving it `unpressColor` otherwise.
    static press* TintWhileHeld(engine::ui::Button& button, engine::Color pressColor,
                                engine::Color unpressColor);
};
