#pragma once
// The hover car as the game builds it: a 1.4 t body on four lift probes
// at its corners, a thruster under each, two boost nozzles at the back, two
// steering fins at the front and two tilting drive pods at the back.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class HoverController;

namespace content {

struct HoverCar {
    engine::GameObject* root = nullptr;
    HoverController* controller = nullptr;
};

// Built at `at` (the ground under its middle), facing `yaw` degrees.
HoverCar BuildHoverCar(engine::Vec3 at, float yaw);

}  // namespace content
