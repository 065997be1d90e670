#pragma once
// What drives the car at a desktop: the arrow keys or WASD, space for the
// handbrake and left shift for nitro, together with the on-screen pedals.
#include "engine/vehicle/VehicleInputSource.h"

class DesktopVehicleInput : public engine::HeldControls {
public:
    bool IsHeld(std::string_view control) const override;
    // With tilt or the steering wheel chosen, the steering keys still steer at a desktop.
    float Tilt() const override;
    float SteeringWheel() const override;

private:
    float keySteer() const;
};
