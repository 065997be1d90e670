/*
 * Moves this object after its target every physics step in one of three ways; damp wins over lerp
 * and lerp over slerp, and with none set nothing moves. In damp mode speed and speed2 are
 * smoothing times, while in the other two speed is the share of the remaining gap closed per step.
 */
#include "game/camera/MoveSmooth.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/Smoothing.h"

using engine::Quat;
using engine::Vec3;

namespace {
// Between two points along an arc about the origin, lengths blended.
Vec3 SlerpPoint(Vec3 a, Vec3 b, float t) {
    float la = a.length(), lb = b.length();
    // A point at the origin has no direction to turn from, so a straight blend is used.
    if (la < 1e-6f || lb < 1e-6f) return engine::Lerp(a, b, t);
    Vec3 na = a * (1 / la), nb = b * (1 / lb);
    // Rounding can push the dot product just past 1, where acos would give NaN.
    float angle = std::acos(engine::Clamp(engine::Dot(na, nb), -1, 1));
    // Nearly parallel directions would mean dividing by a sine close to zero.
    if (angle < 1e-4f) return engine::Lerp(a, b, t);
    Vec3 dir = (na * std::sin((1 - t) * angle) + nb * std::sin(t * angle)) * (1 / std::sin(angle));
    return dir * engine::Lerp(la, lb, t);
}
}  // namespace

void MoveSmooth::FixedUpdate() {
    if (!target) return;
    engine::Transform& me = transform();
    float dt = engine::Time::fixedDeltaTime();
    if (damp) {
        Vec3 at = smoothing::SmoothDamp(me.position(), target->transform().position(), velocity_,
                                        speed, dt);
        Vec3 mine = me.eulerAngles(), theirs = target->transform().eulerAngles();
        float yaw = smoothing::SmoothDampAngle(mine.y, theirs.y, yawVelocity_, speed2, dt);
        // Only yaw is eased; pitch and roll are copied from the target at once.
        me.SetPositionAndRotation(at, Quat::Euler(theirs.x, yaw, theirs.z));
        if (rigid)
            if (auto* body = target->GetComponent<engine::Rigidbody>()) {
                // Passes on the target's motion too, so the body's velocities agree with the pose
                // it is given.
                rigid->setVelocity(body->velocity());
                rigid->setAngularVelocity(body->angularVelocity());
            }
    } else if (lerp) {
        me.SetPositionAndRotation(
            engine::Lerp(me.position(), target->transform().position(), speed),
            Quat::Slerp(me.rotation(), target->transform().rotation(), speed));
    } else if (slerp) {
        me.SetPositionAndRotation(
            SlerpPoint(me.position(), target->transform().position(), speed),
            Quat::Slerp(me.rotation(), target->transform().rotation(), speed));
    }
}
