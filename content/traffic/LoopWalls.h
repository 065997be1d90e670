#pragma once
// A developer's look at the wall builder in the drive (`--build-walls LOOP`):
// walls along one of the waypoint traffic's loops ("w1".."w6", numbered from 1),
// as a track's barriers would stand on its points.
#include "engine/core/World.h"

class TorviWallBuilder;

namespace traffic {

// The builder on loop `loop` with its walls built, or nullptr (logged) when the
// scene has no such loop.
TorviWallBuilder* BuildLoopWalls(engine::World& world, int loop);

}  // namespace traffic
