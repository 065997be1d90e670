#pragma once
// The drift scorer on the object "Drifting": watches the four wheels of the
// player's car and holds the coin total shown during the drive.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class WheelCollider;
}

class DriftAmount : public engine::Component {
public:
    // Front left, front right, rear left, rear right.
    std::array<engine::Ref<engine::WheelCollider>, 4> wheels;
    int allScore = 0;

    // Takes the four wheel colliders of a car; a car without them clears the set.
    void SetWheels(engine::GameObject* carObject);
};
