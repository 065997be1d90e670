#pragma once
// The car resources the driving scenes instantiate: "car0".."car16" (the
// player's cars; 16 is the unique vehicle), "traffic0".."traffic7" and
// "parked0".."parked7" (the drivable stand-ins for traffic and parked cars).
#include "engine/core/World.h"

namespace content {

void RegisterCarResources(engine::World& world);

}  // namespace content
