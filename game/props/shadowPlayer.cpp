#include "game/props/shadowPlayer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

void shadowPlayer::Update() {
    if (!player || !renderer) return;
    engine::Vec3 p = player->transform().position();
    bool high = p.y > maxY;
    if (high) transform().setPosition({p.x, kShadowY, p.z});
    renderer->setEnabled(high);
}
