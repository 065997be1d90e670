#include "game/drive/stoptime.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "game/core/Config.h"
#include "game/drive/RewindManager.h"

bool stoptime::globalWork = true;
bool stoptime::returnStop = false;

void stoptime::ResetClassState() {
    globalWork = true;
    returnStop = false;
}

void stoptime::Awake() {
    // A new controller starts free to drive the time scale with no stop asked for
    // (what the controller is at creation; the run's reset is RunState::Reset).
    globalWork = true;
    returnStop = false;
    Config::stopTime = this;
}

void stoptime::OnEnable() {
    Config::stopTime = this;
}

void stoptime::LateUpdate() {
    CheckStop();
}

void stoptime::CheckStop() {
    if (returnStop) {
        isStoping = false;
        RewindManager::rewindReturn = true;
        returnStop = false;
    }
    if (!globalWork) return;
    // Each moves by speedChange per second of frame time (which itself shrinks
    // with the scale) and stops at its end without passing it.
    float step = engine::Time::deltaTime() * speedChange;
    if (isStoping) {
        if (saturation > kSlowSaturation) {
            saturation = std::max(saturation - step, kSlowSaturation);
            if (color) color->setEnabled(true);
        }
        time = std::max(time - step, kSlowPace);
    } else {
        if (saturation < 1)
            saturation = std::min(saturation + step, 1.0f);
        else if (color)
            color->setEnabled(false);
        time = std::min(time + step, kRestingPace);
    }
    if (color) color->saturation = saturation;
    engine::Time::setTimeScale(time);
}
