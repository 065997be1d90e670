#pragma once
// Keeps an object after a target each physics step, one of three ways:
// damp (position damped over `speed` s, heading over speed2 s, pitch and roll
// copied, and the target's velocities given to `rigid`), lerp (the share
// `speed` of the way) or slerp (spherical interpolation by `speed`).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

class MoveSmooth : public engine::Component {
public:
    float speed = 0.1f;
    float speed2 = 0.02f;
    bool damp = true, lerp = false, slerp = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Rigidbody> rigid;

    void FixedUpdate() override;

private:
    engine::Vec3 velocity_;
    float yawVelocity_ = 0;
};
