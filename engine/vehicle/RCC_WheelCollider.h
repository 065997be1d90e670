#pragma once
// The vehicle package's wheel: drives the physics WheelCollider on the same
// object with the car's torque, brake and steering, keeps the per-wheel
// drift flag the scoring reads, and places the visual wheel model.
#include "engine/core/Component.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

class RCC_CarControllerV3;

class RCC_WheelCollider : public Component {
public:
    Ref<WheelCollider> wheelCollider;
    Ref<GameObject> wheelModel;  // the visual wheel, placed every frame
    bool canPower = false, canSteer = false, canBrake = true, canHandbrake = false;
    float powerMultiplier = 1, steeringMultiplier = 1, brakingMultiplier = 1,
          handbrakeMultiplier = 1;
    // Slip angle (radians) beyond which the tyre slides: the car's drift threshold.
    float startSlipValue = 0.25f;
    // The tyre slides now: its slip angle beyond startSlipValue while the car
    // moves faster than 1 m/s. A wheel that only spins or locks does not slide.
    bool sliding = false;
    // The car drifts on this wheel: a rear wheel that slides; a front wheel
    // that slides while the rear does too (a front that only pushes wide is no
    // drift). Refreshed every physics step.
    bool drift = false;
    // Cheaper simulation for computer-driven cars: no surface rays, no slip
    // book-keeping (drift stays false), no smoke.
    bool noRays = false, noSlip = false, noSmoke = false;

    bool isGrounded = false;
    WheelHit wheelHit;
    float totalSlip = 0;

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Base tyre stiffness of this wheel, before the handling behaviour scales it.
    float baseForwardStiffness = 1, baseSidewaysStiffness = 1;

    RCC_CarControllerV3* carController() const;
    // `rearSliding`: a rear wheel of the car slides (read by the front wheels).
    void RefreshDrift(float bodySpeed, bool rearSliding);

private:
    Ref<RCC_CarControllerV3> car_;
};

}  // namespace engine
