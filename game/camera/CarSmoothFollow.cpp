/*
 * After the frame's movement, works out a heading, a height and a distance, eases each towards its
 * wanted value, and places the camera from the three. The eased heading, distance and their
 * velocities carry over between frames, while the height restarts from the camera's actual
 * position.
 */
#include "game/camera/CarSmoothFollow.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/Smoothing.h"

using engine::Vec3;

void CarSmoothFollow::LateUpdate() {
    if (!target) return;
    float dt = engine::Time::deltaTime();
    Vec3 fwd = target->transform().forward();
    wantedRotationAngle_ = std::atan2(fwd.x, fwd.z) * engine::kRad2Deg;
    wantedHeight_ = target->transform().position().y + height;
    // The first frame with a target starts at the wanted heading and distance, rather than
    // swinging in from zero.
    if (!started_) {
        currentRotationAngle_ = wantedRotationAngle_;
        currentHeight_ = wantedHeight_;
        usedDistance_ = distance;
        started_ = true;
    }
    Vec3 here = transform().position();
    currentHeight_ = here.y;
    currentRotationAngle_ = smoothing::SmoothDampAngle(currentRotationAngle_, wantedRotationAngle_,
                                                       yVelocity_, rotationSnapTime, dt);
    // The share is clamped so a long frame cannot overshoot; at 0.02 s and a damping of 2 it
    // closes 4% of the gap.
    currentHeight_ =
        engine::Lerp(currentHeight_, wantedHeight_, engine::Clamp01(heightDamping * dt));
    float speed = parentRigidbody ? parentRigidbody->velocity().length() : 0;
    // With a multiplier of 0.1 and 30 m/s, a distance of 20 m becomes 23 m.
    float wantedDistance = distance + speed * distanceMultiplier;
    // Eased as an angle would be: the difference is wrapped into -180..180.
    usedDistance_ =
        smoothing::SmoothDampAngle(usedDistance_, wantedDistance, zVelocity_, distanceSnapTime, dt);
    Vec3 behind =
        engine::Quat::Euler(0, currentRotationAngle_, 0) * Vec3::forward() * usedDistance_;
    Vec3 at = target->transform().position() - behind;
    at.y = currentHeight_;
    Vec3 look = target->transform().position() + Vec3{0, lookAtHeight, 0};
    transform().setPosition(at);
    // Looking at a point the camera already occupies has no direction, so the old rotation is
    // kept.
    if ((look - at).sqrLength() > 1e-6f) transform().LookAt(look);
}
