#pragma once
// What a traffic vehicle template carries for the lane manager: its visual
// wheels, horn, collider, AI, body and the two hazard-light objects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine
class AICarHandler;

class VehicleRefData : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Wheels;
    engine::Ref<engine::AudioSource> HornAudio;
    engine::Ref<engine::GameObject> ColliderObj;
    engine::Ref<AICarHandler> CarHandlerScript;
    engine::Ref<engine::Rigidbody> Rigidbody;
    engine::Ref<engine::GameObject> HazardLightsOff, HazardLightsOn;
    // Height of the vehicle's origin above the road when it stands on its wheels.
    float RideHeight = 0;
};
