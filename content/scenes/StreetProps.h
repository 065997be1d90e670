#pragma once
// Small moving pieces of the street: a kiosk with a door a tap opens, a mill
// wheel turning on its stand, a spinning sign on a pole and a blinking lamp.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace scenes {

struct StreetProps {
    engine::GameObject* root = nullptr;
    engine::GameObject* door = nullptr;   // "KioskDoor"
    engine::GameObject* wheel = nullptr;  // "MillWheel"
    engine::GameObject* sign = nullptr;   // "SpinningSign"
};

// On the pavement at `at`, the kiosk's front toward `yaw` degrees.
StreetProps BuildStreetProps(engine::Vec3 at, float yaw);

}  // namespace scenes
