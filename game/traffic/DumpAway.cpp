/*
 * Reacts to a collision with a mission car by pushing this body with impulses taken from the other
 * object's axes. Awake decides whether the component stays and caches the body that the collision
 * handler needs.
 */
#include "game/traffic/DumpAway.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/traffic/TorviFastTraffic.h"
#include "game/traffic/TrafficCar.h"

using engine::GameObject;

void DumpAway::Awake() {
    // The flag is read once, so SetTrafic's Awake must have set it before this runs.
    if (!TorviFastTraffic::inMission) {
        engine::Destroy(this);
        return;
    }
    rigid = GetComponent<engine::Rigidbody>();
    waitGo = waitMax;
    torque *= 1.9f;
}

void DumpAway::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* other = collision.gameObject.get();
    engine::Rigidbody* body = rigid.get();
    if (!other || !body || !other->CompareTag("missionAI")) return;
    if (isTrafficCar) {
        // An impulse changes velocity in inverse proportion to mass, so the small mass makes the
        // throw much stronger.
        body->mass = 1;
        if (auto* driver = GetComponent<TrafficCar>()) driver->setEnabled(false);
        for (const char* name : {"FRCollider", "FLCollider", "RRCollider", "RLCollider"})
            if (engine::Transform* t = transform().Find(name))
                if (auto* wheel = t->gameObject().GetComponent<engine::WheelCollider>())
                    wheel->setEnabled(false);
    }
    const engine::Transform& o = other->transform();
    body->AddTorque(o.right() * torque, engine::ForceMode::Impulse);
    // The push goes along the other object's heading; side adds a share to its right, or to its
    // left when negative, and 0 adds none.
    body->AddForce(o.forward() * force * 1.5f + o.right() * side * force,
                   engine::ForceMode::Impulse);
}
