/*
 * Sends a vehicle that leaves the square around the origin to the opposite side, with the camera
 * at the same offset.
 */
#include "game/props/EndlessMap.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void EndlessMap::Update() {
    if (!vehicle) return;
    engine::Transform& v = vehicle->transform();
    engine::Vec3 p = v.position();
    bool outside = std::fabs(p.x) > MaxRange || std::fabs(p.z) > MaxRange;
    if (!outside) {
        already = false;
        return;
    }
    if (already) return;
    // The mirrored point is just as far out, so without this flag the next update would send the
    // vehicle back.
    already = true;
    // A marker on the vehicle at the camera's place carries the camera across.
    engine::GameObject* marker = nullptr;
    if (cam) {
        // As a child of the vehicle the marker moves with it, so it is placed before the jump and
        // read after.
        marker = engine::GameObject::Create("POS", &v);
        marker->transform().setPosition(cam->transform().position());
    }
    pos = {-p.x, p.y, -p.z};
    if (auto* body = vehicle->GetComponent<engine::Rigidbody>()) body->setPosition(pos);
    v.setPosition(pos);
    if (marker) {
        camPos = marker->transform().position();
        cam->transform().setPosition(camPos);
        engine::Destroy(marker);
    }
}
