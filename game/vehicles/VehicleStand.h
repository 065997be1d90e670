#pragma once
// What a ridable vehicle's stand does with the car its rider came in: the car
// is held still while the vehicle is ridden, and the traffic follows whoever is
// on the road.
namespace engine {
class RCC_CarControllerV3;
class Transform;
}  // namespace engine

namespace vehicle_stand {

// The traffic spawns and clears around `who` from now on.
void WatchedByTraffic(engine::Transform& who);

// Holds the car (no control, handbrake on, inputs cleared) or lets it go again.
void HoldCar(engine::RCC_CarControllerV3& car, bool hold);

}  // namespace vehicle_stand
