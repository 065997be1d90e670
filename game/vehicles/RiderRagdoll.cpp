/*
 * Switches the rider's parts between a hidden seated pose and free bodies in the world. Awake
 * records each part's local pose, which SetRagdoll uses both to launch the parts and to seat them
 * again, so it must run first and parts must not change afterwards.
 */
#include "game/vehicles/RiderRagdoll.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

using engine::Vec3;

void RiderRagdoll::Awake() {
    rest_.clear();
    for (const auto& part : parts) {
        if (!part) {
            // An empty entry keeps rest_ in step with parts by index.
            rest_.push_back({});
            continue;
        }
        const engine::Transform& t = part->transform();
        rest_.push_back({t.localPosition(), t.localRotation()});
    }
}

void RiderRagdoll::SetRagdoll(bool on, const Motion& vehicle) {
    // A repeated call must not snap flying parts back to the seat.
    if (on == on_) return;
    on_ = on;
    engine::Transform& seat = transform();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::GameObject* part = parts[i].get();
        if (!part) continue;
        engine::Transform& t = part->transform();
        if (on) {
            t.SetParent(&seat, false);
            t.setLocalPosition(rest_[i].position);
            t.setLocalRotation(rest_[i].rotation);
            t.SetParent(nullptr, true);  // a body of its own in the world from now on
            part->SetActive(true);
            if (auto* body = part->GetComponent<engine::Rigidbody>()) {
                Vec3 w = vehicle.angularVelocity;
                // A point away from the centre of mass also moves with the spin: at 2 rad/s, a
                // part 1 m off the axis gets 2 m/s on top of the vehicle's velocity.
                body->setVelocity(vehicle.velocity +
                                  engine::Cross(w, t.position() - vehicle.centreOfMass));
                body->setAngularVelocity(w);
            }
        } else {
            part->SetActive(false);
            t.SetParent(&seat, false);
            t.setLocalPosition(rest_[i].position);
            t.setLocalRotation(rest_[i].rotation);
        }
    }
}
