/*
 * Counts `time` down and destroys the object when it runs out.
 */
#include "game/props/DestroyTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

void DestroyTime::Start() {
    if (!arrow) return;
    if (!rigid) rigid = gameObject().GetComponent<engine::Rigidbody>();
    // Speed is checked once, at the start, so an arrow that slows later keeps its time.
    if (rigid && rigid->velocity().length() < minSpeed && time > 0) time = 0.5f;
}

void DestroyTime::Update() {
    time -= engine::Time::deltaTime();
    if (time <= 0) engine::Destroy(&gameObject());
}
