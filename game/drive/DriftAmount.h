#pragma once
// The drift scorer on the object "Drifting": watches the four wheels of the
// player's car and holds the coin total shown during the drive.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class WheelCollider;
}

class CarsPositions;

class DriftAmount : public engine::Component {
public:
    engine::Ref<CarsPositions> manager;  // the race manager: receives the drift total
    // Front left, front right, rear left, rear right.
    std::array<engine::Ref<engine::WheelCollider>, 4> wheels;
    int allScore = 0;
    float addScore = 0;  // the points of the drift in progress

    // Takes the four wheel colliders of a car; a car without them clears the set.
    void SetWheels(engine::GameObject* carObject);
    // The end of a drift task: the drift in progress counts in full, once.
    void FinishingRace();
};
