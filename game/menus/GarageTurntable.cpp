/*
 * Advances a yaw angle in real time, or resets it to restYaw while any listed object is shown.
 */
#include "game/menus/GarageTurntable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void GarageTurntable::Start() {
    yaw_ = restYaw;
}

void GarageTurntable::Update() {
    bool hold = false;
    for (const auto& o : holdWhileShown) hold |= o && o->activeInHierarchy();
    // The reset is a jump, and turning resumes from restYaw.
    if (hold)
        yaw_ = restYaw;
    else
        yaw_ = std::fmod(yaw_ + degreesPerSecond * engine::Time::unscaledDeltaTime(), 360.0f);
    transform().setLocalRotation(engine::Quat::Euler(0, yaw_, 0));
}
