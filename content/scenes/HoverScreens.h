#pragma once
// The hover car's stop in a drive: the hover car itself, its follow camera,
// the "HOVER CAR" button that shows when the player drives up to it, and its
// own buttons while riding (drive, reverse, steer, jump, leave).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class HoverController;
class HoverStation;

namespace scenes {

struct DriveScene;
using ObjectRef = engine::Ref<engine::GameObject>;

struct HoverStop {
    ObjectRef car;          // "HoverCar"
    ObjectRef camera;       // "HoverCamera", off until the player gets in
    ObjectRef ui;           // "HoverControls"
    ObjectRef enterButton;  // "enterHover"
    engine::Ref<HoverController> hover;
    engine::Ref<HoverStation> station;
};

// The hover car waits at `at` (on the ground), facing `yaw` degrees.
HoverStop BuildHoverStop(const DriveScene& scene, engine::Vec3 at, float yaw);

}  // namespace scenes
