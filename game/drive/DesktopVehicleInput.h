#pragma once
// What drives the car at a desktop: the arrow keys or WASD, space for the
// handbrake and left shift for nitro, together with the on-screen pedals.
#include "engine/vehicle/VehicleInputSource.h"

class DesktopVehicleInput : public engine::HeldControls {
public:
    bool IsHeld(std::string_view control) const override;
};
