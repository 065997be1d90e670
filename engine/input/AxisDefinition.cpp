/*
 * Supplies the default axes and buttons that the InputSystem constructor defines one by one.
 */
#include "engine/input/AxisDefinition.h"

namespace engine {

std::vector<AxisDefinition> AxisDefinition::Defaults() {
    using S = AxisDefinition::Source;
    std::vector<AxisDefinition> axes;
    // At 3 units a second, a key axis needs a third of a second from rest to 1.
    axes.push_back({"Horizontal", S::Keys, {"left", "a"}, {"right", "d"}, 3, 3, true});
    axes.push_back({"Vertical", S::Keys, {"down", "s"}, {"up", "w"}, 3, 3, true});
    // Mouse axes read the pointer movement of the frame, scaled like the original's 0.1.
    axes.push_back({"Mouse X", S::MouseX, {}, {}, 0, 0.1f, false});
    // updateAxes sets mouse axes straight from the movement, so gravity and snap have no effect
    // here.
    axes.push_back({"Mouse Y", S::MouseY, {}, {}, 0, 0.1f, false});
    return axes;
}

std::vector<ButtonDefinition> ButtonDefinition::Defaults() {
    return {
        {"Jump", {"space"}, false},     {"Sprint", {"left shift", "right shift"}, false},
        {"Fire1", {"left ctrl"}, true}, {"Submit", {"return", "enter"}, false},
        {"Cancel", {"escape"}, false},
    };
}

}  // namespace engine
