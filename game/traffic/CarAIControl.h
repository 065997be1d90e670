#pragma once
// A plain driver for a car of the vehicle controller: it steers toward a target
// object and holds a cruising speed through the controller's own inputs (gas,
// brake, steering, handbrake), slower in tight turns. Its owner starts and stops
// it (`driving`) and says how hard it brakes to get down to its speed
// (`brakeSensitivity`): a stopped driver stands on the brake and the handbrake.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
}  // namespace engine

class CarAIControl : public engine::Component {
public:
    engine::Ref<engine::RCC_CarControllerV3> car;  // the car driven; its own when empty
    engine::Ref<engine::GameObject> target;
    bool driving = true;
    float cruiseSpeed = 45;          // km/h, capped by the car's top speed
    float cautiousTurnSpeed = 0.4f;  // of the cruising speed, at a right-angle bearing
    float accelSensitivity = 0.08f;  // throttle per km/h below the wanted speed
    float brakeSensitivity = 2;      // brake per km/h above it
    float steerSensitivity = 0.03f;  // steering per degree of bearing

    void SetTarget(engine::GameObject* t) { target = t; }

    void Awake() override;
    void Update() override;

private:
    void release();
};
