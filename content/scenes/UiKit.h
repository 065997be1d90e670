#pragma once
// Small builders for the scenes' screens: canvases, panels, labelled buttons
// and labels, in 1280x720 canvas units. Every button object is named after
// the handler it calls, so scripted input can tap it by name.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/TextLayout.h"

namespace engine::ui {
class Button;
class Text;
class Image;
}  // namespace engine::ui

namespace uikit {

// Colours of the game's screens.
inline constexpr engine::Color kPanel{0.05f, 0.07f, 0.12f, 0.82f};
inline constexpr engine::Color kButton{0.98f, 0.62f, 0.10f, 1.0f};
inline constexpr engine::Color kButtonDark{0.18f, 0.22f, 0.32f, 0.95f};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kTextDark{0.08f, 0.08f, 0.10f, 1};

struct Place {
    engine::Vec2 position{0, 0};  // from the anchor to the same point of the widget, canvas units
    engine::Vec2 size{200, 60};
    engine::Vec2 anchor{0.5f, 0.5f};
};

engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
// A full-screen (or placed) panel with a background colour; alpha 0 for an invisible group.
engine::GameObject* Panel(engine::Transform& parent, const std::string& name, engine::Color color,
                          bool active = true);
engine::GameObject* PlacedPanel(engine::Transform& parent, const std::string& name,
                                engine::Color color, const Place& place, bool active = true);
// An object placed as the kit places its widgets, with nothing drawn yet: for
// widgets of other kinds (raw images, dials).
engine::GameObject* Placed(engine::Transform& parent, const std::string& name, const Place& place);
engine::ui::Button* Button(engine::Transform& parent, const std::string& name,
                           const std::string& label, const Place& place,
                           std::function<void()> onClick, engine::Color color = kButton);
engine::ui::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text,
                        const Place& place, int fontSize = 28, engine::Color color = kText,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A button handler that calls `handler` on `target` while it lives: buttons
// hold handles, never raw pointers, so a click after the target died does nothing.
template <class T, class... Args>
std::function<void()> Call(engine::Ref<T> target, void (T::*handler)(Args...),
                           std::decay_t<Args>... args) {
    return [target, handler, args...] {
        if (T* t = target.get()) (t->*handler)(args...);
    };
}

// One row of a button table: the object is named after its handler.
struct ButtonSpec {
    const char* name;
    const char* label;
    Place place;
    std::function<void()> onClick;
    engine::Color color = kButton;
};
// Builds every button of the table under `parent`; returns them in table order.
std::vector<engine::ui::Button*> Buttons(engine::Transform& parent,
                                         const std::vector<ButtonSpec>& rows);

}  // namespace uikit
