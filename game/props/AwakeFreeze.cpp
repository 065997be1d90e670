/*
 * Remembers the resting pose in Awake, then counts down once armed and puts the object back there.
 */
#include "game/props/AwakeFreeze.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {
void MakeTrigger(engine::GameObject& go) {
    if (auto* collider = go.GetComponent<engine::Collider>()) collider->isTrigger = true;
}
}  // namespace

void AwakeFreeze::Awake() {
    MakeTrigger(gameObject());
    pos = transform().position();
    rot = transform().rotation();
    setEnabled(false);
}

void AwakeFreeze::Update() {
    // Being enabled is not enough; the countdown waits for the flag.
    if (!goingToDestroy) return;
    DestorWait -= engine::Time::deltaTime();
    if (DestorWait > 0) return;
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) engine::Destroy(body);
    transform().SetPositionAndRotation(pos, rot);
    MakeTrigger(gameObject());
    goingToDestroy = false;
    // Refills the wait for the next round, so maxWait, not the first DestorWait, sets later
    // delays.
    DestorWait = maxWait;
    setEnabled(false);
}
