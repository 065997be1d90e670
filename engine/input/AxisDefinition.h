#pragma once
// A named axis driven by keys or by the mouse, with the smoothing the game's
// original engine applies: the value walks toward the pressed direction at
// `sensitivity` units a second and falls back to rest at `gravity` units a second.
#include <string>
#include <vector>

namespace engine {

struct AxisDefinition {
    enum class Source { Keys, MouseX, MouseY };

    std::string name;
    Source source = Source::Keys;
    std::vector<std::string> negativeKeys;
    std::vector<std::string> positiveKeys;
    float gravity = 3;
    float sensitivity = 3;
    // Pressing the opposite direction starts from rest instead of gliding through it.
    bool snap = true;

    // The axes every build has: arrows and WASD, and the mouse movement.
    static std::vector<AxisDefinition> Defaults();
};

// Named buttons (GetButton("Jump")) and the keys that press them.
struct ButtonDefinition {
    std::string name;
    std::vector<std::string> keys;
    bool mouseButton0 = false;

    static std::vector<ButtonDefinition> Defaults();
};

}  // namespace engine
