/*
 * Alternates between two timed phases, easing the time scale and saturation down in one and back
 * up in the other.
 */
#include "game/drive/TimePREVIEW.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"

void TimePREVIEW::Update() {
    float dt = engine::Time::deltaTime();
    float scale = engine::Time::timeScale();
    if (stopNow) {
        // The clamp stops the step at kSlowest: with dt 0.02 and addSpeed 3, 1 becomes 0.94.
        if (scale > kSlowest) engine::Time::setTimeScale(std::max(kSlowest, scale - dt * addSpeed));
        if (colorCorrect && colorCorrect->saturation > 0)
            colorCorrect->saturation =
                std::max(0.0f, colorCorrect->saturation - kSaturationSpeed * dt);
        inEffect -= dt;
        if (inEffect <= 0) {
            stopNow = false;
            // Refilled as the phase ends, so the next pulse starts with its full time.
            inEffect = kPulse;
        }
    } else {
        if (scale < 1) engine::Time::setTimeScale(std::min(1.0f, scale + dt * addSpeed));
        if (colorCorrect && colorCorrect->saturation < 1)
            colorCorrect->saturation =
                std::min(1.0f, colorCorrect->saturation + kSaturationSpeed * dt);
        repiatEffect -= dt;
        if (repiatEffect <= 0) {
            stopNow = true;
            repiatEffect = kRepeat;
        }
    }
}
