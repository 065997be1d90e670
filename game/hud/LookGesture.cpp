#include "game/hud/LookGesture.h"

void LookGesture::OnPointerDown(engine::Vec2 point) {
    Selectable::OnPointerDown(point);
    last_ = point;
    held_ = true;
    if (returnView) returnView(false);
}

void LookGesture::OnDrag(engine::Vec2 point) {
    if (!held_) return;
    engine::Vec2 d = point - last_;
    last_ = point;
    // Canvas y is up: a drag upward lowers the camera and looks up, as if the finger
    // pushed the view itself.
    if (turnView) turnView({-d.y * degreesPerUnit, d.x * degreesPerUnit, 0});
}

void LookGesture::OnPointerUp(engine::Vec2 point) {
    Selectable::OnPointerUp(point);
    letGo();
}

void LookGesture::OnDisable() {
    letGo();
}

void LookGesture::letGo() {
    if (!held_) return;
    held_ = false;
    if (returnView) returnView(true);
}
