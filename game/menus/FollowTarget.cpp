/*
 * Places this object at its target plus an offset; with keepHeight, offset.y is ignored too.
 */
#include "game/menus/FollowTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void FollowTarget::LateUpdate() {
    if (!target) return;
    engine::Vec3 p = target->transform().position() + offset;
    if (keepHeight) p.y = transform().position().y;
    transform().setPosition(p);
}
