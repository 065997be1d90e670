#pragma once
// The registry of on-screen controls: the joystick and buttons of the driving
// screen register virtual axes ("Analog X", "Analog Y", "Horizontal", "Vertical")
// and buttons ("Jump", "Sprint") by name and write them as the player touches
// them; game code reads them here. A name nobody registered reads the real axis
// or button (keys, mouse), so the same code drives on the desktop.
//
// A press shows as "down" during the frame after the one it happened in (or the
// next frame, when it came between frames), like the original's mobile input.
// The registry belongs to the running world: a new world starts with none.
#include <string>
#include <string_view>

namespace engine {

class CrossPlatformInputManager {
public:
    // False, with the error "There is already a virtual axis named <name> registered.",
    // when the name is taken.
    static bool RegisterVirtualAxis(std::string_view name);
    static bool RegisterVirtualButton(std::string_view name);
    // Removing a name that is not registered does nothing.
    static void UnRegisterVirtualAxis(std::string_view name);
    static void UnRegisterVirtualButton(std::string_view name);
    static bool AxisExists(std::string_view name);
    static bool ButtonExists(std::string_view name);

    // Writing an unregistered name registers it, as the original's mobile input does.
    static void SetAxis(std::string_view name, float value);
    static void SetAxisPositive(std::string_view name) { SetAxis(name, 1); }
    static void SetAxisNegative(std::string_view name) { SetAxis(name, -1); }
    static void SetAxisZero(std::string_view name) { SetAxis(name, 0); }
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);

    // The virtual value when registered, else Input::GetAxis / GetAxisRaw.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Forgets every virtual axis and button (tests, and a fresh start-up).
    static void Clear();
};

}  // namespace engine
