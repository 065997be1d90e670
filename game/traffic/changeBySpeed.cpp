/*
 * Attaches itself once to the player, looking again each frame until the object exists; checkPosio
 * then shifts it between two local places by the speed of the static body.
 */
#include "game/traffic/changeBySpeed.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/checkerBox.h"

engine::Ref<engine::Rigidbody> changeBySpeed::rigido;
bool changeBySpeed::seted = false;

void changeBySpeed::Update() {
    if (setedParent) return;
    engine::GameObject* player = engine::GameObject::Find("Player");
    if (!player) return;
    // The local pose is cleared after parenting, so the offsets posMove and posStop count from the
    // player's own origin.
    transform().SetParent(&player->transform(), false);
    transform().setLocalPosition({});
    transform().setLocalRotation(engine::Quat::identity());
    setedParent = true;
}

void changeBySpeed::checkPosio() {
    engine::Rigidbody* body = rigido.get();
    if (!seted || !body) return;
    // The length counts motion in every direction, so reversing or falling faster than 2 is moving
    // too.
    const bool moving = body->velocity().length() > 2;
    transform().setLocalPosition(moving ? posMove : posStop);
    if (checkBoxes.size() > 3)
        if (checkerBox* fourth = checkBoxes[3].get()) fourth->gameObject().SetActive(!moving);
    if (canChangeSpawnDirection)
        for (const auto& c : checkBoxes)
            if (c) c->canSpawnMoveOutside = moving;
}
