#pragma once
// The garage camera that frames the chosen car's wheel: when enabled it moves
// to the place listed for the selected car.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class WheelCamGarage : public engine::Component {
public:
    std::vector<engine::Vec3> camPos;  // one per car
    void OnEnable() override;
};
