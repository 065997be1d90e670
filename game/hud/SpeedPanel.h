#pragma once
// The speedometer and rev counter needles. Each frame the needles turn from
// their zero angle by the car's speed over maxSpeed (revolutions over maxRPM)
// of their sweep, and stop at their full-scale angle.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class RCC_CarControllerV3;
}

class SpeedPanel : public engine::Component {
public:
    bool workSpeedometr = true, workTachometr = true;
    engine::Ref<engine::RCC_CarControllerV3> car;
    // The car the player is in now (the driving screen follows the spawner's car).
    std::function<engine::RCC_CarControllerV3*()> carSource;
    engine::Ref<engine::GameObject> speedArrow, tachometerArrow;
    // Degrees of the needles' local z: 0 up, positive anticlockwise.
    float minSpeedAngle = 120, maxSpeedAngle = -120, speedAngle = 120, constMaxSpeed = 0;
    float minTachoAngle = 120, maxTachoAngle = -120, tachoAngle = 120, constMaxTach = 0;
    float speedNow = 0, rpmNow = 0;
    float maxSpeed = 260;  // km/h at full scale
    float maxRPM = 8000;

    void Awake() override;
    void Update() override;

    // Where a needle stands for a value: from its zero angle by value/fullScale of
    // the sweep, no further than the full-scale end (below zero it may go back).
    static float NeedleAngle(float value, float fullScale, float minAngle, float maxAngle);
};
