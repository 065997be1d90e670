#pragma once
// The paint view: the paint camera looks at the car from around it, turned
// in steps by the panel's turn buttons or continuously by the arrow keys, and
// raised to see the roof; it glides to the view asked for.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PaintCamOrbit : public engine::Component {
public:
    engine::Vec3 target{0, 0.7f, 0};
    float distance = 5.2f;
    float yaw = 0;        // degrees about the target; 0 looks along +Z
    float height = 1.4f;  // above the target
    float raisedHeight = 4.2f;
    float stepDegrees = 45;
    float keyDegreesPerSecond = 90;

    void OnEnable() override;
    void LateUpdate() override;

    void turnLeft();
    void turnRight();
    void raise();  // toggles the view from above

private:
    float shownYaw_ = 0;
    float shownHeight_ = 0;
    bool raised_ = false;
};
