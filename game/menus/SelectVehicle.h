#pragma once
// Switches the on-screen controls between a car's and a plane's when enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class SelectVehicle : public engine::Component {
public:
    bool isCar = true;
    std::vector<engine::Ref<engine::GameObject>> carControl, planeControl;

    void OnEnable() override;
};
