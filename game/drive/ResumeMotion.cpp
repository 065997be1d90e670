/*
 * Resume turns the body dynamic and leaves the velocities in a helper component, whose next
 * FixedUpdate applies them and destroys it.
 */
#include "game/drive/ResumeMotion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void ResumeMotion::Resume(engine::Rigidbody& body, engine::Vec3 velocity,
                          engine::Vec3 angularVelocity) {
    body.isKinematic = false;
    // A second call before that step reuses the waiting helper, so the latest velocities win.
    auto* resume = body.GetComponent<ResumeMotion>();
    if (!resume) resume = body.gameObject().AddComponent<ResumeMotion>();
    resume->done_ = false;
    resume->velocity = velocity;
    resume->angularVelocity = angularVelocity;
}

void ResumeMotion::FixedUpdate() {
    if (done_) return;
    done_ = true;
    if (auto* body = GetComponent<engine::Rigidbody>(); body && !body->isKinematic) {
        body->setVelocity(velocity);
        body->setAngularVelocity(angularVelocity);
    }
    engine::Destroy(this);
}
