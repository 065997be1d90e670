/*
 * Steps a world of its own and adds up the followed vehicle's time and turning frame by frame.
 * Follow must come before Frame, heading, laneSteer and groundSpeed, which use its pointers
 * unchecked.
 */
#include "content/cars/StripRun.h"

#include <cmath>

#include "content/cars/VehicleTest.h"
#include "engine/physics/PhysicsWorld.h"

namespace content {

StripRun::StripRun(float lane, float step) : step_(step), lane_(lane) {
    world_.setFixedFrameTime(step);
    world_.clock().fixedDeltaTime = step;
    world_.AddSystem<engine::PhysicsWorld>();
    BuildTestStrip();
}

void StripRun::Follow(engine::Transform& vehicle, engine::Rigidbody& body) {
    vehicle_ = &vehicle;
    body_ = &body;
}

void StripRun::Frame() {
    float before = heading();
    world_.Frame();
    time_ += step_;
    // Adding the short way round each frame lets the total pass 180 degrees: 179 to -179 counts as
    // 2, not -358.
    turned_ += engine::DeltaAngle(before * engine::kRad2Deg, heading() * engine::kRad2Deg);
    // Trips beyond 60 degrees of tilt and stays false, even if the vehicle rights itself.
    if (vehicle_->up().y < 0.5f) upright_ = false;
}

float StripRun::heading() const {
    engine::Vec3 fwd = vehicle_->forward();
    return std::atan2(fwd.x, fwd.z);
}

float StripRun::laneSteer() const {
    float offset = vehicle_->position().x - lane_;
    return engine::Clamp(-offset * 0.08f - heading() * 2.0f, -1, 1);
}

float StripRun::groundSpeed() const {
    engine::Vec3 v = body_->velocity();
    return std::hypot(v.x, v.z) * 3.6f;
}

}  // namespace content
