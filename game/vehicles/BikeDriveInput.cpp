/*
 * Copies the held controls into the vehicle's inputs each frame, but only while it can be
 * controlled, so the zeros of a stopped control stay.
 */
#include "game/vehicles/BikeDriveInput.h"

#include <algorithm>

#include "game/vehicles/BikeController.h"

using S = engine::VehicleInputSource;

void BikeDriveInput::Update() {
    BikeController* v = vehicle.get();
    if (!v || !source || !v->canControl) return;
    v->gasInput = source->IsHeld(S::kGas) ? 1.0f : 0.0f;
    v->brakeInput = source->IsHeld(S::kBrake) ? 1.0f : 0.0f;
    float steer =
        (source->IsHeld(S::kRight) ? 1.0f : 0.0f) - (source->IsHeld(S::kLeft) ? 1.0f : 0.0f);
    // Wheel and tilt count only when the keys give 0, which includes left and right held together.
    // Their sum may pass 1, so it is clamped.
    if (steer == 0) steer = source->SteeringWheel() + source->Tilt();
    v->steerInput = std::clamp(steer, -1.0f, 1.0f);
}

void BikeDriveInput::OnDisable() {
    if (BikeController* v = vehicle.get()) v->gasInput = v->brakeInput = v->steerInput = 0;
}
