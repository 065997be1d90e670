#pragma once
// Brake lamps: while the car's brake input is exactly 1 their intensity rises
// by `speedAdd` a second up to `maxIntensity`; otherwise it falls by
// `speedMinus` a second to 0. Light braking lets them fade.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
class RCC_CarControllerV3;
}  // namespace engine

class StopLights : public engine::Component {
public:
    engine::Ref<engine::Light> lightRigt, lightLeft;
    engine::Ref<engine::RCC_CarControllerV3> car;
    float maxIntensity = 2;
    float speedAdd = 8;
    float speedMinus = 4;
    float intensity = 0;

    void Update() override;
    // One frame of the lamps for a brake input.
    void Step(float brakeInput, float dt);
};
