/*
 * Stamps the last moment the body was upright or moving, and once that stamp is waitTime old sets
 * a new pose within one frame.
 */
#include "game/camera/ResetRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

using engine::Vec3;

void ResetRotation::Start() {
    // Without this an object created upside down at second 60 would count as fallen since 0 and be
    // righted on its first Update.
    lastOkTime = engine::Time::time();
}

void ResetRotation::Update() {
    engine::Transform& me = transform();
    auto* body = GetComponent<engine::Rigidbody>();
    float now = engine::Time::time();
    bool upright = me.up().y > 0;
    bool moving = body && body->velocity().length() > velocityThreshold;
    if (upright || moving) {
        lastOkTime = now;
        return;
    }
    if (now - lastOkTime < waitTime) return;
    Vec3 facing = me.forward();
    facing.y = 0;
    if (facing.sqrLength() < 1e-6f)
        facing = me.up() * -1.0f;  // nose straight up or down: along its belly
    facing.y = 0;
    if (facing.sqrLength() < 1e-6f) facing = Vec3::forward();
    Vec3 at = me.position() + Vec3::up();
    engine::Quat upright0 = engine::Quat::LookRotation(facing.normalized(), Vec3::up());
    if (body) {
        body->setPosition(at);
        body->setRotation(upright0);
        // Old speed or spin would carry into the new pose.
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    me.SetPositionAndRotation(at, upright0);
    lastOkTime = now;
}
