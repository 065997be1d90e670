/*
 * Walks an object round a list of points; a frame is spent waiting, arriving, or stepping and
 * turning. next_ and pauseLeft_ carry the walk from frame to frame.
 */
#include "game/menus/GarageStroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void GarageStroll::Update() {
    if (points.empty()) return;
    float dt = engine::Time::unscaledDeltaTime();
    if (pauseLeft_ > 0) {
        pauseLeft_ -= dt;
        return;
    }
    engine::Transform& t = transform();
    engine::Vec3 here = t.position();
    engine::Vec3 to = points[next_ % points.size()];
    engine::Vec3 flat{to.x - here.x, 0, to.z - here.z};
    float left = flat.length();
    float stride = speed * dt;
    // Also catches a distance of zero, which the division by left below could not take.
    if (left <= stride) {
        t.setPosition({to.x, here.y, to.z});
        next_ = (next_ + 1) % points.size();
        pauseLeft_ = pauseSeconds;
        return;
    }
    engine::Vec3 dir = flat / left;
    t.setPosition(here + dir * stride);
    engine::Quat facing = engine::Quat::LookRotation(dir);
    float angle = engine::Angle(t.rotation(), facing);
    // At 220 degrees a second and dt 0.02 the turn is 4.4 degrees, about 0.05 of a 90 degree gap.
    float share = angle > 1e-3f ? std::min(1.0f, turnDegreesPerSecond * dt / angle) : 1.0f;
    t.setRotation(engine::Quat::Slerp(t.rotation(), facing, share));
}
