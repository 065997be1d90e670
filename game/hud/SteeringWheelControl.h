#pragma once
// The on-screen steering wheel: grabbed anywhere on it and turned about its
// centre, up to maxTurn degrees each way; let go, it turns back to straight
// ahead. Its turn (-1 full left .. 1 full right) is what the mobile input reads
// while the steering-wheel scheme is on.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {
class HeldControls;
}

class SteeringWheelControl : public engine::ui::Selectable {
public:
    std::shared_ptr<engine::HeldControls> input;
    engine::Ref<engine::GameObject> spoke;  // turned with the wheel
    float maxTurn = 135;                    // degrees each way
    float returnSpeed = 400;                // degrees a second back to straight once let go

    void OnPointerDown(engine::Vec2 point) override;
    void OnPointerUp(engine::Vec2 point) override;
    void OnDrag(engine::Vec2 point) override;
    void Update() override;
    void OnDisable() override;

    float turn() const { return -angle_ / maxTurn; }

private:
    float pointerAngle(engine::Vec2 point) const;
    void publish();

    float angle_ = 0;  // degrees, anticlockwise (a turn to the left) positive
    float grab_ = 0;
};
