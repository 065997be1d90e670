#include "game/drive/DriftAmount.h"

#include "engine/core/GameObject.h"
#include "engine/physics/WheelCollider.h"
#include "game/racing/CarsPositions.h"

void DriftAmount::SetWheels(engine::GameObject* carObject) {
    wheels = {};
    if (!carObject) return;
    auto found = carObject->GetComponentsInChildren<engine::WheelCollider>(true);
    for (std::size_t i = 0; i < found.size() && i < wheels.size(); ++i) wheels[i] = found[i];
}

void DriftAmount::FinishingRace() {
    allScore += static_cast<int>(addScore);
    // Paid now: the next bank must not count these points again.
    addScore = 0;
    if (manager) manager->driftScore = allScore;
}
