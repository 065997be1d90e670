#pragma once
// The rider thrown off a two-wheeler: a few capsule bodies (pelvis, chest,
// head, legs, arms) held together by ball joints (PointJoint on the parts,
// solved by the physics world with the contacts). Off, the parts sit hidden
// under this object in the seated pose; on, they leave the vehicle where the
// seated rider was and fly on with the vehicle's motion at each part's place.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class PointJoint;
}

class RiderRagdoll : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> parts;  // children of this object, each a body
    // On the parts, each to another part's body; they act while the parts are shown.
    std::vector<engine::Ref<engine::PointJoint>> joints;

    void Awake() override;

    // The vehicle's motion the thrown rider carries on with.
    struct Motion {
        engine::Vec3 velocity, angularVelocity, centreOfMass;
    };
    // On: the parts take the seated pose in the world, then move as the vehicle
    // did (its velocity and spin about its centre of mass). Off: back to the seat, hidden.
    void SetRagdoll(bool on, const Motion& vehicle = {});
    bool ragdollOn() const { return on_; }

private:
    struct Rest {
        engine::Vec3 position;
        engine::Quat rotation;
    };
    std::vector<Rest> rest_;
    bool on_ = false;
};
