/*
 * Feeds the car's brake input to Step, which moves one intensity shared by both lamps.
 */
#include "game/props/StopLights.h"

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

void StopLights::Update() {
    if (car) Step(car->brakeInput, engine::Time::deltaTime());
}

void StopLights::Step(float brakeInput, float dt) {
    if (brakeInput == 1) {
        // The limit is tested before the step, so 1.9 rises by 8 * 0.02 to 2.06 and is set to 2 a
        // frame later.
        if (intensity < maxIntensity)
            intensity += speedAdd * dt;
        else
            intensity = maxIntensity;
    } else {
        if (intensity > 0)
            intensity -= speedMinus * dt;
        else
            intensity = 0;
    }
    if (lightRigt) lightRigt->intensity = intensity;
    if (lightLeft) lightLeft->intensity = intensity;
}
