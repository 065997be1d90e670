#pragma once
// The rider thrown off a two-wheeler: a few capsule bodies (pelvis, chest,
// head, legs, arms) held together at their joints by stiff damped springs.
// Off, the parts sit hidden under this object in the seated pose; on, they
// leave the vehicle where the seated rider was and fly on with the vehicle's
// motion at each part's place.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class RiderRagdoll : public engine::Component {
public:
    struct Link {
        int a = 0, b = 0;               // indexes into parts
        engine::Vec3 anchorA, anchorB;  // the joint, local to each part
    };

    std::vector<engine::Ref<engine::GameObject>> parts;  // children of this object, each a body
    std::vector<Link> links;
    float jointStiffness = 6000;  // N per m the joint is pulled apart
    float jointDamping = 160;     // N per m/s

    void Awake() override;
    void FixedUpdate() override;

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
