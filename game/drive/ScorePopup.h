#pragma once
// Score pop-ups made from a template label: a new label in the template's
// place, size and font, with its own colour and text, shown at once and
// removed after `lifetime` seconds. A template that carries a floating score
// (addScore) gives the pop-up one with the same rise and fade.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace scorepopup {

inline constexpr float kLifetime = 1.5f;

engine::GameObject* Spawn(const engine::ui::Text& templateLabel, const std::string& text,
                          engine::Color color, float lifetime = kLifetime);

}  // namespace scorepopup
