/*
 * The buttons and arrow keys change only the wanted view, yaw and raised_; LateUpdate moves the
 * shown yaw and height towards it and places the camera.
 */
#include "game/menus/PaintCamOrbit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

// Starts at the wanted view, so the camera does not glide in from where it was last shown.
void PaintCamOrbit::OnEnable() {
    shownYaw_ = yaw;
    shownHeight_ = raised_ ? raisedHeight : height;
}

void PaintCamOrbit::turnLeft() {
    yaw -= stepDegrees;
}
// yaw is not wrapped at 360: from 315 a step leads to 360, and the glide covers 45 degrees instead
// of swinging back through 315.
void PaintCamOrbit::turnRight() {
    yaw += stepDegrees;
}
void PaintCamOrbit::raise() {
    raised_ = !raised_;
}

void PaintCamOrbit::LateUpdate() {
    // Unscaled time keeps the view turning when the game's time scale is 0.
    float dt = engine::Time::unscaledDeltaTime();
    if (engine::Input::GetKey("left")) yaw -= keyDegreesPerSecond * dt;
    if (engine::Input::GetKey("right")) yaw += keyDegreesPerSecond * dt;
    // Each frame closes part of the gap, about 13% at 60 frames a second. The cap at 1 stops a
    // frame longer than 0.125 s from overshooting.
    float k = std::min(1.0f, dt * 8);
    shownYaw_ += (yaw - shownYaw_) * k;
    shownHeight_ += ((raised_ ? raisedHeight : height) - shownHeight_) * k;
    float r = shownYaw_ * engine::kDeg2Rad;
    // Raised, the eye moves in from 5.2 to 2.86 at the default distance, which makes the look down
    // at the car steeper.
    float across = raised_ ? distance * 0.55f : distance;
    engine::Vec3 eye =
        target + engine::Vec3{std::sin(r) * across, shownHeight_, std::cos(r) * across};
    transform().setPosition(eye);
    transform().LookAt(target);
}
