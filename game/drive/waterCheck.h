#pragma once
// Rides on a vehicle of the two-wheeler kind (its own controller, not the
// car package's): the first time the vehicle's trigger meets water (an
// object named "Water", or one of the city's basins, tagged "Water"), the
// vehicle's controller is switched off, so it stops driving in the water.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UnWater;

class waterCheck : public engine::Component {
public:
    engine::Ref<engine::Component> car;  // the vehicle's controller
    bool already = false;
    bool isPlayer = false;            // not read
    engine::Ref<UnWater> watercheck;  // not read

    void OnTriggerEnter(engine::Collider& other) override;
};
