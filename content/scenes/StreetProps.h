#pragma once
// Small moving pieces of the street: a kiosk with a door a tap opens, a mill
// wheel turning on its stand with lanterns that hang level, a spinning sign on
// a pole and a blinking lamp, a stack of crates (one merged mesh), cones a car
// knocks over that stand up again later, a shelter whose roof goes while the
// player is under it and a street figure shuffling on the spot.
// By the sea: the sound of the surf along the shore, the water's rocking and
// the canal's current, and a shadow on the water under a car flying off the
// stunt pier. On the horizon: hills that only the sky camera draws.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class RealSky;
namespace engine {
class Camera;
}

namespace scenes {

struct StreetProps {
    engine::GameObject* root = nullptr;
    engine::GameObject* door = nullptr;    // "KioskDoor"
    engine::GameObject* wheel = nullptr;   // "MillWheel"
    engine::GameObject* sign = nullptr;    // "SpinningSign"
    engine::GameObject* crates = nullptr;  // "CrateStack"
    engine::GameObject* shelterRoof = nullptr;
    engine::GameObject* zombie = nullptr;  // "StreetZombie"
    std::vector<engine::GameObject*> lanterns, cones;
};

struct HarbourProps {
    engine::GameObject* surf = nullptr;    // "SurfSound": the trigger along the shore
    engine::GameObject* shadow = nullptr;  // "PierShadow"
};

// On the pavement at `at`, the kiosk's front toward `yaw` degrees.
StreetProps BuildStreetProps(engine::Vec3 at, float yaw);

// The sea's and the canal's props, for the city's water named "Sea" and
// "Canal" (either may be missing): the surf heard on the `shore` box, the
// shadow over the sea at `seaLevel` while the player flies above `flightY`.
struct Shore {
    engine::Vec3 center, size;
};
HarbourProps BuildHarbourProps(const Shore& shore, float seaLevel, float flightY);

// Hills on the horizon around `centre`, drawn by their own sky camera behind
// what the `views` draw (the car's, the driver's and the hover car's cameras).
RealSky* BuildDistantHills(engine::Vec3 centre, const std::vector<engine::Camera*>& views);

}  // namespace scenes
