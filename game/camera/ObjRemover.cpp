/*
 * Freezes the body, counts frame time, and then either destroys the object in one step or lowers
 * it a little each frame.
 */
#include "game/camera/ObjRemover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

void ObjRemover::Start() {
    if (!rigid) rigid = GetComponent<engine::Rigidbody>();
    if (rigid) rigid->constraints = engine::kFreezeAll;
}

void ObjRemover::Update() {
    float dt = engine::Time::deltaTime();
    elapsed_ += dt;
    if (elapsed_ < time) return;
    if (noMove) {
        engine::Destroy(&gameObject());
        return;
    }
    // Runs on the first sinking frame only, since the reference is cleared here.
    if (rigid) {
        engine::Destroy(rigid.get());
        rigid = nullptr;
    }
    engine::Vec3 p = transform().position();
    p.y -= 1.0f * dt;
    transform().setPosition(p);
    if (p.y < pos) engine::Destroy(&gameObject());
}
