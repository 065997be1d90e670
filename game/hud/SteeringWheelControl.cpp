/*
 * Turns the finger's angle about the rectangle's centre into a clamped wheel angle. Pressing
 * records the offset between finger and wheel, dragging applies it, and frames without a press
 * wind the angle back; publish passes the result to the input and the spoke.
 */
#include "game/hud/SteeringWheelControl.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleInputSource.h"

float SteeringWheelControl::pointerAngle(engine::Vec2 p) const {
    const auto* rect = GetComponent<engine::ui::RectTransform>();
    engine::ui::UiRect r = rect ? rect->canvasRect() : engine::ui::UiRect{};
    float dx = p.x - (r.x + r.width * 0.5f), dy = p.y - (r.y + r.height * 0.5f);
    return std::atan2(-dx, dy) * engine::kRad2Deg;  // 0 up, anticlockwise positive
}

void SteeringWheelControl::OnPointerDown(engine::Vec2 point) {
    Selectable::OnPointerDown(point);
    // Keeps the wheel from jumping to the finger: grabbed at 90 with the wheel at 30, the offset
    // is 60, and a drag to 100 wants 40.
    grab_ = pointerAngle(point) - angle_;
}

void SteeringWheelControl::OnDrag(engine::Vec2 point) {
    // The shortest way from the last angle, so a drag past the bottom does not flip the wheel.
    float wanted = pointerAngle(point) - grab_;
    // From 130 with -170 wanted, the shortest step is +60; the sum of 190 is held at 135.
    angle_ = engine::Clamp(angle_ + engine::DeltaAngle(angle_, wanted), -maxTurn, maxTurn);
    publish();
}

void SteeringWheelControl::OnPointerUp(engine::Vec2 point) {
    Selectable::OnPointerUp(point);
}

void SteeringWheelControl::Update() {
    if (!isPressed())
        angle_ = engine::MoveTowards(angle_, 0, returnSpeed * engine::Time::deltaTime());
    publish();
}

void SteeringWheelControl::OnDisable() {
    // No update winds the wheel back while disabled, so it is straightened here at once and the
    // input keeps no old turn.
    angle_ = 0;
    publish();
}

void SteeringWheelControl::publish() {
    if (input) input->SetSteeringWheel(turn());
    if (spoke) spoke->transform().setLocalEulerAngles({0, 0, angle_});
}
