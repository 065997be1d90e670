/*
 * Scales the object along half a sine wave while left_ counts down from duration, and returns it
 * to the size recorded in Awake.
 */
#include "game/menus/BlinkHint.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void BlinkHint::Awake() {
    rest_ = transform().localScale();
}

void BlinkHint::Play() {
    left_ = duration;
}

void BlinkHint::Update() {
    if (left_ <= 0) return;
    left_ -= engine::Time::deltaTime();
    // Halfway through, t is 0.5 and the sine 1, so the scale peaks at 1.12 times rest; with no
    // time left it is back to 1.
    float t = duration > 0 ? 1 - std::fmax(left_, 0.0f) / duration : 1;
    transform().setLocalScale(rest_ * (1 + amplitude * std::sin(t * engine::kPi)));
}

void BlinkHint::OnDisable() {
    // A button hidden mid-pulse comes back at its own size.
    left_ = 0;
    transform().setLocalScale(rest_);
}
