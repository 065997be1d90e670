#pragma once
// Assembles a drivable car: the body with the vehicle controller, the
// "Chassis"/"body" mesh (one mesh: the paint in material slot 0), four wheel
// colliders under "Wheel Colliders" (front left, front right, rear left, rear
// right), their tyres under "CAR_WHEELS" in the same order, each with its rim
// ("Rim") as first child, the spoiler mount "SPOILER", the lamps, and the
// level of detail by distance (CarDetail).
#include <string>

#include "content/cars/CarSpec.h"
#include "engine/core/GameObject.h"

namespace content {

engine::GameObject* BuildCar(const CarSpec& spec, std::string name);

}  // namespace content
