#pragma once
// What game code reads: Input::GetKey("space"), Input::GetAxis("Horizontal"),
// Input::GetTouch(0)... It reads the running world's InputSystem; with none
// (headless runs, tests without input) nothing is pressed and no finger is down.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem;

class Input {
public:
    // Key names are lowercase, as the original engine spells them: "space", "escape",
    // "return", "left shift", "left", "right", "up", "down", "a".."z", "0".."9".
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    // Named buttons: "Jump" (space), "Sprint" (shift), "Fire1", "Submit", "Cancel".
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // "Horizontal", "Vertical" (smoothed), "Mouse X", "Mouse Y".
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static int touchCount();
    // An empty touch when i is out of range.
    static Touch GetTouch(int i);
    static Vec3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 acceleration();

    // The world's input system, or nullptr.
    static InputSystem* system();
};

}  // namespace engine
