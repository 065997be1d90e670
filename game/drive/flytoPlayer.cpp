/*
 * Homes in on the player in fixed steps, and does nothing while there is no target.
 */
#include "game/drive/flytoPlayer.h"

#include "engine/core/GameObject.h"

void flytoPlayer::Awake() {
    // A failed search keeps a target that was already assigned.
    if (engine::GameObject* p = engine::GameObject::Find("Player")) Player = p;
}

void flytoPlayer::FixedUpdate() {
    if (!Player) return;
    engine::Transform& t = transform();
    t.LookAt(Player->transform().position());
    t.setPosition(t.position() + t.forward() * SpeedFly);
}
