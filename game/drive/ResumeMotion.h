#pragma once
// Gives a body that was held kinematic its motion back: the body turns dynamic
// now, and the velocities are set after its first physics step as a dynamic
// body (a wheeled car handed a velocity in the very step it turns dynamic
// gets no sane wheel contact). Removes itself once done.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

class ResumeMotion : public engine::Component {
public:
    engine::Vec3 velocity, angularVelocity;

    static void Resume(engine::Rigidbody& body, engine::Vec3 velocity,
                       engine::Vec3 angularVelocity);
    void FixedUpdate() override;

private:
    bool done_ = false;
};
