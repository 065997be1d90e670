#pragma once
// A camera that drifts after its target and orbits it about world up with the
// mouse's sideways motion, every physics step.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CameraBehaviour : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    float SmoothSpeed = 4;
    float MouseSensivity = 1;  // degrees per unit of the "Mouse X" axis

    void FixedUpdate() override;
};
