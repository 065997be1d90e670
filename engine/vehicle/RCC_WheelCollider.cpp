/*
 * Reads the physics wheel's ground contact each physics step, derives the slide and drift flags
 * from it, and moves the visual wheel to the physics pose after the frame's updates.
 */
#include "engine/vehicle/RCC_WheelCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_CarControllerV3.h"

namespace engine {

void RCC_WheelCollider::Awake() {
    if (!wheelCollider) wheelCollider = GetComponent<WheelCollider>();
    if (wheelCollider) {
        baseForwardStiffness = wheelCollider->forwardFriction.stiffness;
        baseSidewaysStiffness = wheelCollider->sidewaysFriction.stiffness;
    }
}

// Looks the car up on first use and caches it; while none is found, each call searches again. The
// const_cast lets a const method fill the cache.
RCC_CarControllerV3* RCC_WheelCollider::carController() const {
    if (!car_)
        const_cast<RCC_WheelCollider*>(this)->car_ = GetComponentInParent<RCC_CarControllerV3>();
    return car_.get();
}

void RCC_WheelCollider::FixedUpdate() {
    WheelCollider* wheel = wheelCollider.get();
    if (!wheel) return;
    isGrounded = wheel->isGrounded() && wheel->isActiveAndEnabled();
    // Without a contact the old hit is cleared, so an airborne wheel does not keep its last slip.
    if (!wheel->GetGroundHit(wheelHit)) wheelHit = {};
    totalSlip = std::fabs(wheelHit.forwardSlip) + std::fabs(wheelHit.sidewaysSlip);
    Rigidbody* body = wheel->attachedRigidbody();
    bool rearSliding = false;
    // The rear flags may be from this step or the previous one, depending on which wheel updates
    // first.
    if (canSteer)
        if (RCC_CarControllerV3* car = carController())
            for (auto* rear : {car->RearLeftWheelCollider.get(), car->RearRightWheelCollider.get()})
                rearSliding = rearSliding || (rear && rear->sliding);
    RefreshDrift(body ? body->velocity().length() : 0.0f, rearSliding);
}

void RCC_WheelCollider::RefreshDrift(float bodySpeed, bool rearSliding) {
    // With the threshold at 0.25, a grounded wheel at slip -0.3 slides at 10 m/s but not at 0.8
    // m/s.
    sliding = !noSlip && isGrounded && bodySpeed > 1.0f &&
              std::fabs(wheelHit.sidewaysSlip) > startSlipValue;
    drift = sliding && (!canSteer || rearSliding);
}

void RCC_WheelCollider::LateUpdate() {
    WheelCollider* wheel = wheelCollider.get();
    GameObject* model = wheelModel.get();
    if (!wheel || !model) return;
    Vec3 p;
    Quat q;
    wheel->GetWorldPose(p, q);
    model->transform().SetPositionAndRotation(p, q);
}

}  // namespace engine
