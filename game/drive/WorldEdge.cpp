#include "game/drive/WorldEdge.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/drive/SelectCar.h"

bool WorldEdge::IsOff(engine::Vec3 p) const {
    if (p.y < killHeight) return true;
    bool hasSides = minX <= maxX && minZ <= maxZ;
    return hasSides && (p.x < minX || p.x > maxX || p.z < minZ || p.z > maxZ);
}

namespace {
// A kinematic body is held where it is on purpose (a pickup's show keeps the car
// below the map, the refuel screen freezes it): it is not falling off the world.
bool heldInPlace(const engine::GameObject& who) {
    auto* body = who.GetComponent<engine::Rigidbody>();
    return body && body->isKinematic;
}
}  // namespace

void WorldEdge::Update() {
    SelectCar* s = spawner.get();
    if (!s) return;
    // The car being driven, the own car left standing, and the driver on foot.
    engine::GameObject* driven = s->car ? &s->car->gameObject() : nullptr;
    engine::GameObject* own = s->firstCar.get();
    engine::GameObject* driver = !s->inCar ? s->playerSingle.get() : nullptr;
    for (engine::GameObject* who : {driven, own == driven ? nullptr : own, driver})
        if (who && who->activeInHierarchy() && !heldInPlace(*who) &&
            IsOff(who->transform().position()))
            s->RespawnOffTheWorld(*who);
}
