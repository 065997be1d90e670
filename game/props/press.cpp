/*
 * Adds a press component to a button's object and routes the button's press and release to Down
 * and Up, which set the image's colour. On a button without an Image both do nothing.
 */
#include "game/props/press.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void press::Down() {
    if (im) im->color = pressColor;
}

void press::Up() {
    if (im) im->color = unpressColor;
}

press* press::TintWhileHeld(engine::ui::Button& button, engine::Color pressColor,
                            engine::Color unpressColor) {
    engine::GameObject& go = button.gameObject();
    auto* tint = go.AddComponent<press>([&](press& p) {
        p.im = go.GetComponent<engine::ui::Image>();
        p.pressColor = pressColor;
        p.unpressColor = unpressColor;
    });
    // The listeners hold a Ref and test it at each event, so an empty one is skipped.
    engine::Ref<press> ref = tint;
    button.onPress.AddListener([ref] {
        if (ref) ref->Down();
    });
    button.onRelease.AddListener([ref] {
        if (ref) ref->Up();
    });
    return tint;
}
