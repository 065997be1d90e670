#pragma once
// The on-foot camera: orbits the walking driver, turned by the mouse or a drag.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayerOrbitCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 4.5f;
    float height = 1.6f;
    float yaw = 0;  // heading of the view, degrees
    float pitch = 15;
    float turnSpeed = 120;  // degrees per second at full axis

    void OnEnable() override;
    void LateUpdate() override;
};
