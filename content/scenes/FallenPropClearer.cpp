/*
 * Sleeps disabled until a body hits the prop, then times how long it stays still. A prop still
 * upright goes back to sleep; a fallen one is handed to ObjRemover, and this component destroys
 * itself. The wake-up relies on collision calls reaching a disabled component.
 */
#include "content/scenes/FallenPropClearer.h"

#include "content/city/LooseProp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/ObjRemover.h"

namespace scenes {

void FallenPropClearer::Awake() {
    standingY_ = transform().position().y;
    setEnabled(false);  // until something knocks it
}

void FallenPropClearer::OnCollisionEnter(const engine::Collision& collision) {
    // The ground has no body: only a car, the driver or another loose thing knocks it.
    if (!collision.rigidbody) return;
    still_ = 0;
    setEnabled(true);
}

void FallenPropClearer::Update() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) {
        setEnabled(false);
        return;
    }
    if (body->velocity().length() > stillSpeed || body->angularVelocity().length() > stillSpeed) {
        still_ = 0;
        return;
    }
    still_ += engine::Time::deltaTime();
    if (still_ < settle) return;
    // 0.7 is the cosine of about 46 degrees, so a prop leaning less than that counts as standing.
    if (transform().up().y > standingUp) {
        setEnabled(false);  // nudged, still standing
        return;
    }
    // Measured from the height at Awake, not from where it fell: a prop that stood at 0 is gone at
    // -3.
    float gone = standingY_ - sinkBelow;
    gameObject().AddComponent<ObjRemover>([&](ObjRemover& r) {
        r.rigid = body;
        r.time = clearAfter;
        r.pos = gone;
    });
    engine::Destroy(this);
}

void ClearFallenProps(engine::World& world) {
    for (engine::GameObject* go : world.AllObjects())
        if (go->GetComponent<city::LooseProp>()) go->AddComponent<FallenPropClearer>();
}

}  // namespace scenes
