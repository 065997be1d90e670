#pragma once
// Makes the lane traffic treat this car as it treats the player's: while the car
// is about, lane vehicles stop behind it (and honk) instead of driving into it.
// The player's change of car starts the lane manager's list afresh; the car
// puts itself back on it.
#include "engine/core/Component.h"

class WatchedByLaneTraffic : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool watched_ = false;
};
