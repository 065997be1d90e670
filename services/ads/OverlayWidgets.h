#pragma once
// The few widgets the SDK draws its pages with, placed in canvas units
// (1280 x 720 reference, y up).
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace services::ads::widgets {

// Fills the parent; takes taps so nothing under it can be pressed.
engine::GameObject* FullScreenPanel(engine::Transform& parent, const std::string& name,
                                    engine::Color color);
// A rectangle whose top-left corner sits at `topLeft` from the parent's top-left corner.
engine::GameObject* Box(engine::Transform& parent, const std::string& name, engine::Vec2 topLeft,
                        engine::Vec2 size, engine::Color color);
engine::ui::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text,
                        engine::Vec2 anchor, engine::Vec2 size, int fontSize);
engine::GameObject* Button(engine::Transform& parent, const std::string& name,
                           const std::string& label, engine::Vec2 anchor, engine::Vec2 size,
                           std::function<void()> onClick);

}  // namespace services::ads::widgets
