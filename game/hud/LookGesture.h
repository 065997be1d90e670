#pragma once
// The look gesture of the driving screen: a finger dragged over the free part
// of the screen (behind the buttons) turns the chase camera's view, sideways
// for a sideways drag and up or down for an upward or downward one. While the
// finger is down the view stays turned; let go, it swings back behind the car.
#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

class LookGesture : public engine::ui::Selectable {
public:
    // Adds a look offset in degrees (pitch, heading, roll): CameraMove::setRotate.
    std::function<void(engine::Vec3)> turnView;
    // Whether the view returns behind the car by itself: CameraMove::setResetView.
    std::function<void(bool)> returnView;
    float degreesPerUnit = 0.3f;  // of turn per canvas unit dragged

    void OnPointerDown(engine::Vec2 point) override;
    void OnDrag(engine::Vec2 point) override;
    void OnPointerUp(engine::Vec2 point) override;
    void OnDisable() override;

private:
    void letGo();

    engine::Vec2 last_;
    bool held_ = false;
};
