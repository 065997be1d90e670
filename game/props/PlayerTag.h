#pragma once
// Whether a collider belongs to the player (its object or a parent tagged "Player").
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

inline bool IsPlayer(engine::Collider& other) {
    for (engine::Transform* t = &other.transform(); t; t = t->parent())
        if (t->gameObject().tag() == "Player") return true;
    return false;
}
