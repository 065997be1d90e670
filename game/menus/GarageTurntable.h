#pragma once
// The garage's turntable: turns slowly with the display car on it, and stands
// still at its resting angle while a close-up camera (rims, spoilers) looks at
// the car, so the close-up sees the part it was placed for.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class GarageTurntable : public engine::Component {
public:
    float degreesPerSecond = 12;
    float restYaw = 0;
    std::vector<engine::Ref<engine::GameObject>> holdWhileShown;

    void Start() override;
    void Update() override;

private:
    float yaw_ = 0;
};
