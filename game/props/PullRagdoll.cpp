/*
 * Start and Update both go through Pull, which adds a force of pullString along forward and skips
 * a missing body.
 */
#include "game/props/PullRagdoll.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

void PullRagdoll::Start() {
    if (pullAwake) Pull();
}

void PullRagdoll::Update() {
    if (engine::Input::GetKeyDown("space")) Pull();
}

void PullRagdoll::Pull() {
    if (rigid) rigid->AddForce(transform().forward() * pullString);
}
