#include "game/drive/stoptime.h"

#include "game/core/Config.h"

bool stoptime::globalWork = true;
bool stoptime::returnStop = false;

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
