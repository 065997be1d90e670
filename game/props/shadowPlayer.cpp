/*
 * Moves the shadow under the player and switches its renderer by the player's height; the position
 * is written only while the shadow shows.
 */
#include "game/props/shadowPlayer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

void shadowPlayer::Update() {
    if (!player || !player->activeInHierarchy()) {
        if (renderer) renderer->setEnabled(false);
        // Starts at 0, so the first search happens at once and later ones 1 s apart. An inactive
        // player is looked up again like a missing one.
        lookAgainIn_ -= engine::Time::deltaTime();
        if (lookAgainIn_ > 0) return;
        lookAgainIn_ = 1;
        player = engine::GameObject::FindWithTag("Player");
        if (!player) return;
    }
    if (!renderer) return;
    engine::Vec3 p = player->transform().position();
    bool high = p.y > maxY;
    if (high) transform().setPosition({p.x, shadowY, p.z});
    renderer->setEnabled(high);
}
