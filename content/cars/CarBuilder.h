#pragma once
// Assembles a drivable car: the body with the vehicle controller, the
// "Chassis"/"body" mesh, four wheel colliders under "Wheel Colliders"
// (front left, front right, rear left, rear right) and their models.
#include <string>

#include "content/cars/CarSpec.h"
#include "engine/core/GameObject.h"

namespace content {

engine::GameObject* BuildCar(const CarSpec& spec, std::string name);

}  // namespace content
