#pragma once
// Brings a car (or any object with a body) to rest: no velocity, no spin, asleep.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

inline void StopBody(engine::GameObject& object) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
        body->Sleep();
    }
}
