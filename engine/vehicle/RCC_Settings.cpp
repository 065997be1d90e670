/*
 * Maps each behaviour type to a set of handling numbers and reaches the settings object kept in
 * the running world's state. HandlingFor starts from the struct's defaults, and a case overrides
 * just the fields that differ. Since handling() recomputes from behaviorType on each call, a
 * change of behaviour needs no refresh step here.
 */
#include "engine/vehicle/RCC_Settings.h"

#include "engine/core/World.h"

namespace engine {

RCC_Settings& RCC_Settings::Instance() {
    return World::current().state<RCC_Settings>();
}

RCC_Settings::Handling RCC_Settings::HandlingFor(BehaviorType type) {
    Handling h;
    switch (type) {
        case BehaviorType::Racing:
            h.frontSidewaysGrip = 1.15f;
            h.rearSidewaysGrip = 1.2f;
            h.handbrakeRearGrip = 0.45f;
            h.steerHelper = 0.8f;
            h.angularDragWhileGrounded = 0.6f;
            h.ABS = h.TCS = h.ESP = true;
            break;
        case BehaviorType::Drift:
            h.frontSidewaysGrip = 1.1f;
            h.rearSidewaysGrip = 0.8f;
            h.handbrakeRearGrip = 0.3f;
            h.steerHelper = 0.15f;
            h.counterSteering = 0.6f;
            h.steerAngleFactor = 1.15f;
            h.TCS = false;
            h.ABS = true;
            break;
        case BehaviorType::SemiArcade:
        case BehaviorType::Fun:
            h.steerHelper = 0.5f;
            h.angularDragWhileGrounded = 0.3f;
            h.ABS = h.TCS = true;
            break;
        // These two keep the struct's defaults: all three grip multipliers stay as declared (1, 1
        // and 0.5 under the handbrake) and no assist is on.
        case BehaviorType::Simulator:
        case BehaviorType::Custom:
            break;
    }
    return h;
}

// Both flags are rewritten on each call, so at most one is true: Gyro sets tilt, SteeringWheel
// sets the wheel, and TouchScreen or Joystick clears both.
void RCC_Settings::SetMobileController(MobileController controller) {
    RCC_Settings& s = Instance();
    s.mobileController = controller;
    s.useAccelerometerForSteering = controller == MobileController::Gyro;
    s.useSteeringWheelForSteering = controller == MobileController::SteeringWheel;
}

}  // namespace engine
