#include "game/drive/stoptime.h"

#include "game/core/Config.h"

bool stoptime::globalWork = true;
bool stoptime::returnStop = false;

void stoptime::Awake() {
    globalWork = true;
    returnStop = false;
    Config::stopTime = this;
}

void stoptime::OnEnable() {
    Config::stopTime = this;
}
