#pragma once
// The driver seen through the windows of the player's car: a seated man and a
// seated woman of a few primitives each, of which playersInside keeps the one
// of this drive and shows while the car is driven. The car's glass is made
// clear, so the driver shows through it.
#include "content/cars/CarSpec.h"
#include "engine/core/GameObject.h"

class playersInside;

namespace content {

// Seats the drivers in `car`, a car built from `spec`, under an object named
// "Driver" (on the chassis, so the driver leans with the body).
playersInside* SeatDriver(engine::GameObject& car, const CarSpec& spec);

}  // namespace content
