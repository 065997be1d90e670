/*
 * Hands the traffic's attention and the car's controls over when the player changes vehicles;
 * without a lane manager the traffic part does nothing.
 */
#include "game/vehicles/VehicleStand.h"

#include "engine/core/Transform.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/traffic/TrafficLaneManager.h"

namespace vehicle_stand {

void WatchedByTraffic(engine::Transform& who) {
    if (auto* lanes = TrafficLaneManager::Instance.get()) {
        // Clearing first leaves `who` as the only one watched.
        lanes->ClearMonitoredTransforms();
        lanes->AddMonitoredTransform(who);
    }
}

void HoldCar(engine::RCC_CarControllerV3& car, bool hold) {
    car.canControl = !hold;
    car.gasInput = car.brakeInput = car.steerInput = car.boostInput = 0;
    car.handbrakeInput = hold ? 1.0f : 0.0f;
}

}  // namespace vehicle_stand
