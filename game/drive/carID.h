#pragma once
// Marks a drivable car: its id picks the replacement resource ("traffic" or
// "parked" + id) and the camera distances; the flags say what kind it is.
#include "engine/core/Component.h"

class carID : public engine::Component {
public:
    int id = 0;
    bool isParked = false;
    bool isPlayerCar = false;
};
