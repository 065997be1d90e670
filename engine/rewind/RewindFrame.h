#pragma once
// One recorded physics step of an object.
#include "engine/core/Math.h"

namespace engine {

struct RewindFrame {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    Vec3 velocity;
    Vec3 angularVelocity;
};

}  // namespace engine
