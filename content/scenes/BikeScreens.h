#pragma once
// The motorbike's and the quad's stops in a drive: the two-wheeler itself,
// its follow camera, the button that shows when the player drives up to it,
// and its LEAVE button while riding.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BikeController;
class BikeStation;

namespace scenes {

struct DriveScene;
using ObjectRef = engine::Ref<engine::GameObject>;

struct BikeStop {
    ObjectRef vehicle;      // "Motorbike" or "Quad"
    ObjectRef camera;       // off until the player gets on
    ObjectRef ui;           // the ride's buttons
    ObjectRef enterButton;  // "enterMotorbike" / "enterQuad"
    engine::Ref<BikeController> controller;
    engine::Ref<BikeStation> station;
};

// The motorbike (quad: false) waits at `at` (on the ground), facing `yaw` degrees.
BikeStop BuildBikeStop(const DriveScene& scene, bool motorbike, engine::Vec3 at, float yaw);

}  // namespace scenes
