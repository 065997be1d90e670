/*
 * Turns a standing trigger prop into a solid moving body when the player touches it, then hands
 * over to AwakeFreeze by setting goingToDestroy and enabling it. The same flag makes further
 * touches return early, so a loose prop does not get a second body.
 */
#include "game/props/KnockLoose.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/AwakeFreeze.h"
#include "game/props/PlayerTag.h"

void KnockLoose::OnTriggerEnter(engine::Collider& other) {
    auto* freeze = gameObject().GetComponent<AwakeFreeze>();
    auto* collider = gameObject().GetComponent<engine::Collider>();
    if (!freeze || !collider || freeze->goingToDestroy || !IsPlayer(other)) return;
    engine::Vec3 push{0, lift, 0};
    engine::Rigidbody* hitter = other.attachedRigidbody();
    if (!hitter) hitter = other.GetComponentInParent<engine::Rigidbody>();
    // A car at 10 m/s along x gives a push of (16, 3, 0) with the default carried and lift.
    if (hitter) push = push + hitter->velocity() * carried;
    collider->isTrigger = false;
    auto* body =
        gameObject().AddComponent<engine::Rigidbody>([&](engine::Rigidbody& b) { b.mass = mass; });
    body->setVelocity(push);
    freeze->goingToDestroy = true;
    freeze->setEnabled(true);
}
