#pragma once
// What the recorder needs of a physics body, so it records and restores
// velocities without knowing the physics module.
#include "engine/core/Math.h"

namespace engine {

class RewindBody {
public:
    virtual ~RewindBody() = default;
    virtual Vec3 velocity() const = 0;
    virtual Vec3 angularVelocity() const = 0;
    virtual void setVelocities(Vec3 linear, Vec3 angular) = 0;
    // While frozen the recorder places the object; the simulation must not move it.
    virtual void setFrozen(bool frozen) = 0;
};

}  // namespace engine
