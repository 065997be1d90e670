#include "game/stunts/StuntCrash.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarImpacts.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "game/stunts/tricks.h"

void StuntCrash::OnCollisionEnter(const engine::Collision& collision) {
    tricks* scorer_ = scorer.get();
    auto* controller = GetComponent<engine::RCC_CarControllerV3>();
    // Only the car the scorer follows now; a car left standing keeps its sensor.
    if (!scorer_ || !controller || scorer_->car.get() != controller) return;
    if (!scorer_->notGrounded || !controller->groundedAll) return;  // wheels down: a landing
    if (engine::Dot(transform().up(), engine::Vec3::up()) > kMostUpright) return;
    auto* body = GetComponent<engine::Rigidbody>();
    float impulse = engine::CarImpacts::ImpulseOf(collision, body ? body->mass : 1000.0f);
    if (impulse >= kCrashImpulse) scorer_->CrashScore();
}
