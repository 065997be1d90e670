/*
 * Adds the keyboard to the on-screen controls: a control is held when either source holds it, and
 * the steering keys are summed with the analog value.
 */
#include "game/drive/DesktopVehicleInput.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"

bool DesktopVehicleInput::IsHeld(std::string_view control) const {
    if (HeldControls::IsHeld(control)) return true;
    using engine::Input;
    using S = engine::VehicleInputSource;
    if (control == S::kGas) return Input::GetKey("up") || Input::GetKey("w");
    if (control == S::kBrake) return Input::GetKey("down") || Input::GetKey("s");
    if (control == S::kLeft) return Input::GetKey("left") || Input::GetKey("a");
    if (control == S::kRight) return Input::GetKey("right") || Input::GetKey("d");
    if (control == S::kHandbrake) return Input::GetKey("space");
    if (control == S::kNitro) return Input::GetKey("left shift");
    // A control without a key here depends on the on-screen state alone.
    return false;
}

float DesktopVehicleInput::keySteer() const {
    using engine::Input;
    // Left and right held together cancel to 0.
    return (Input::GetKey("right") || Input::GetKey("d") ? 1.0f : 0.0f) -
           (Input::GetKey("left") || Input::GetKey("a") ? 1.0f : 0.0f);
}

float DesktopVehicleInput::Tilt() const {
    // A tilt of 0.4 with right held makes 1.4, clamped to 1; with left held it gives -0.6.
    return engine::Clamp(HeldControls::Tilt() + keySteer(), -1, 1);
}

float DesktopVehicleInput::SteeringWheel() const {
    return engine::Clamp(HeldControls::SteeringWheel() + keySteer(), -1, 1);
}
