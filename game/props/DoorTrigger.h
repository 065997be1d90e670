#pragma once
// A door that a tap opens and closes: the tap's ray from the main camera must
// hit the door first (a tap on anything in front of it does nothing). The
// door swings to 40 degrees about its z axis, or back to 0.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class DoorTrigger : public engine::Component {
public:
    static constexpr float kOpenAngle = 40;
    bool isOpened = false;
    float angle = 0;

    void Update() override;
    // A tap at a screen point (pixels from the bottom left).
    void Tap(engine::Vec2 screenPoint);
};
