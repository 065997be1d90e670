#pragma once
// One run on the vehicle test strip: its own headless world at a fixed step
// with the strip built, and the tracking every measured vehicle needs (time
// driven, heading and how far it turned, whether it stayed upright, speed
// over the ground). The vehicle's own test puts it on the strip and drives it.
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace content {

class StripRun {
public:
    explicit StripRun(float lane, float step);

    engine::World& world() { return world_; }
    // The vehicle the run follows.
    void Follow(engine::Transform& vehicle, engine::Rigidbody& body);

    // One frame: time, heading change and uprightness are tracked.
    void Frame();
    // Heading about the vertical, radians, 0 along +z.
    float heading() const;
    // The steering (-1..1) that brings the vehicle back onto its lane, along +z.
    float laneSteer() const;
    float time() const { return time_; }
    float turned() const { return turned_; }  // degrees of heading change so far, signed
    float groundSpeed() const;                // km/h over the ground, whatever the heading
    bool upright() const { return upright_; }
    float step() const { return step_; }
    // Starts time and turning from 0 again (after settling).
    void RestartClock() { time_ = turned_ = 0; }

private:
    float step_, lane_;
    engine::World world_;
    engine::Transform* vehicle_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    float time_ = 0, turned_ = 0;
    bool upright_ = true;
};

}  // namespace content
