#pragma once
#include "engine/core/World.h"

namespace scenes {

struct DriveScene;

// A drowning detector (with its splash sound and effect) on every object
// tagged "Water", and the underwater effect on the underwater screen.
void WireDriveWater(engine::World& world, const DriveScene& scene);

}  // namespace scenes
