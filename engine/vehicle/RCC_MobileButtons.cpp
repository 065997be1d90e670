/*
 * Turns the player's touch, tilt or wheel input into the pedal and steering values that the car
 * controllers read in their physics step. Start restores the stored control scheme into the shared
 * RCC_Settings flags. Update then reads steering according to those flags each frame and writes it
 * to the cars.
 */
#include "engine/vehicle/RCC_MobileButtons.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_Settings.h"

namespace engine {

void RCC_MobileButtons::Start() {
    if (!PlayerPrefs::HasKey(kControlsKey)) {
        setButtonsControls();
    } else {
        int stored = PlayerPrefs::GetInt(kControlsKey);
        if (stored == 1) setAccelControls();
        if (stored == 0) setButtonsControls();
        if (stored == 2) setWheelControls();
        controlsType = stored;
    }
    if (RCC_Settings::Instance().useSteeringWheelForSteering && wheelControlNitroGo)
        wheelControlNitroGo();
}

void RCC_MobileButtons::setButtonsControls() {
    applyScheme(0, false, false);
}
void RCC_MobileButtons::setAccelControls() {
    applyScheme(1, true, false);
}
void RCC_MobileButtons::setWheelControls() {
    applyScheme(2, false, true);
}

// At most one flag is set per scheme; with both false, readSteering falls through to the left and
// right buttons.
void RCC_MobileButtons::applyScheme(int type, bool accelerometer, bool wheel) {
    RCC_Settings& s = RCC_Settings::Instance();
    s.useAccelerometerForSteering = accelerometer;
    s.useSteeringWheelForSteering = wheel;
    controlsType = type;
    PlayerPrefs::SetInt(kControlsKey, type);
}

float RCC_MobileButtons::readSteering(float dt) {
    const RCC_Settings& s = RCC_Settings::Instance();
    if (s.useAccelerometerForSteering) return Clamp(source->Tilt() * s.gyroSensitivity, -1, 1);
    if (s.useSteeringWheelForSteering) return Clamp(source->SteeringWheel(), -1, 1);
    // Both buttons held cancel to 0. The result ramps from the last steer_, so with steerSpeed *
    // dt at 0.1, full lock from centre takes ten frames.
    float wanted = (source->IsHeld(VehicleInputSource::kRight) ? 1.0f : 0.0f) -
                   (source->IsHeld(VehicleInputSource::kLeft) ? 1.0f : 0.0f);
    return MoveTowards(steer_, wanted, steerSpeed * dt);
}

void RCC_MobileButtons::Update() {
    if (!source) return;
    // Read once before the loop, so the ramp advances one step per frame however many cars take
    // it.
    steer_ = readSteering(Time::deltaTime());
    auto held = [&](std::string_view c) { return source->IsHeld(c) ? 1.0f : 0.0f; };
    for (RCC_CarControllerV3* car : RCC_CarControllerV3::ActiveControllers()) {
        // Skipped cars keep their inputs, so a driver AI's values are not overwritten.
        if (!car->isActiveAndEnabled() || !car->canControl || car->AIController) continue;
        car->gasInput = held(VehicleInputSource::kGas);
        car->brakeInput = held(VehicleInputSource::kBrake);
        car->handbrakeInput = held(VehicleInputSource::kHandbrake);
        car->boostInput = held(VehicleInputSource::kNitro);
        car->steerInput = steer_;
    }
}

}  // namespace engine
