#pragma once
// The rim close-up camera: each time it comes on it moves to the edited car's
// wheel (camPos, one per car) and looks at it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class WheelCamGarage : public engine::Component {
public:
    std::vector<engine::Vec3> camPos;
    // Where the camera looks from camPos, one per car (the wheel's centre).
    std::vector<engine::Vec3> lookAt;

    void OnEnable() override;
};
