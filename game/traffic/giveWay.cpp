/*
 * The first contact switches the held control off, shifts the trigger, detaches it and removes
 * this component.
 */
#include "game/traffic/giveWay.h"

#include "engine/core/GameObject.h"

using engine::GameObject;

void giveWay::Awake() {
    transform().setLocalPosition({});
}

void giveWay::OnTriggerEnter(engine::Collider&) {
    // By a second contact the parent is gone, and the same shift would be to world (8, 0, 0).
    if (done_) return;
    done_ = true;
    transform().setLocalPosition({8, 0, 0});
    if (GameObject* control = trafficControl.get()) control->SetActive(false);
    transform().SetParent(nullptr, true);
    engine::Destroy(this);
}
