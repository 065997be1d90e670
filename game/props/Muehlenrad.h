#pragma once
// A mill wheel: turns about its own z axis at 10 degrees a second.
#include "engine/core/Component.h"

class Muehlenrad : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 10;
    void Update() override;
};
