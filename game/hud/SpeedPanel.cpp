/*
 * Turns two needles each frame from the car's speed and engine revolutions. Awake stores the
 * signed sweep of each dial and Update adds it to the zero angle, so the full-scale angles are
 * read once, while a later change of a zero angle shifts the whole dial.
 */
#include "game/hud/SpeedPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/RCC_CarControllerV3.h"

void SpeedPanel::Awake() {
    constMaxSpeed = maxSpeedAngle - minSpeedAngle;
    constMaxTach = maxTachoAngle - minTachoAngle;
}

float SpeedPanel::NeedleAngle(float value, float fullScale, float minAngle, float maxAngle) {
    float sweep = maxAngle - minAngle;
    // With 130 of 260 between 120 and -120 this is 120 + 0.5 * -240 = 0, straight up; a full scale
    // of zero leaves the needle at minAngle.
    float angle = minAngle + (fullScale > 0 ? value / fullScale : 0) * sweep;
    // "Not past full scale" whichever way the dial runs.
    return sweep >= 0 ? std::min(angle, maxAngle) : std::max(angle, maxAngle);
}

void SpeedPanel::Update() {
    // The source replaces the car each frame; when it yields none, the needles stay where they
    // last stood.
    if (carSource) car = carSource();
    if (!car) return;
    speedNow = std::fabs(car->speed);  // reversing reads as speed too, not below zero
    rpmNow = car->engineRPM;
    auto turn = [](engine::Transform& needle, float z) {
        engine::Vec3 e = needle.localEulerAngles();
        needle.setLocalEulerAngles({e.x, e.y, z});
    };
    if (workSpeedometr && speedArrow) {
        speedAngle = NeedleAngle(speedNow, maxSpeed, minSpeedAngle, minSpeedAngle + constMaxSpeed);
        turn(speedArrow->transform(), speedAngle);
    }
    if (workTachometr && tachometerArrow) {
        tachoAngle = NeedleAngle(rpmNow, maxRPM, minTachoAngle, minTachoAngle + constMaxTach);
        turn(tachometerArrow->transform(), tachoAngle);
    }
}
