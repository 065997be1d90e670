#pragma once
// Marks a parked car of the level and the car id it stands for, so the
// driving code can swap in (or enter) the car "parked" + carID there.
#include "engine/core/Component.h"

namespace city {

class ParkedCarSpot : public engine::Component {
public:
    int carID = 0;
};

}  // namespace city
