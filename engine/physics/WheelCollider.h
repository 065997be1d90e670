#pragma once
// A car wheel: a ray cast down from the wheel's mount gives the suspension
// (spring and damper along the mount's up axis), and slip-based tyre
// friction pushes the body at the contact. Sits on a child object of the car;
// the nearest Rigidbody above it is the car body. The physics world runs
// every enabled wheel just before each step.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Grip as a function of slip: rises to the extremum, then falls to the
// asymptote and stays there. Scaled by stiffness.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    float Evaluate(float slip) const;
};

struct JointSpring {
    float spring = 35000.0f;  // N/m
    float damper = 4500.0f;   // N/(m/s)
    float targetPosition = 0.5f;
};

struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;
    Vec3 sidewaysDir;
    float force = 0;         // suspension load, N
    float forwardSlip = 0;   // > 0 spinning, < 0 braking or locked
    float sidewaysSlip = 0;  // slip angle, radians, signed
    Ref<Collider> collider;
};

class Rigidbody;
class PhysicsWorld;

class WheelCollider : public Component {
public:
    float mass = 20.0f;
    float radius = 0.35f;
    float suspensionDistance = 0.2f;
    float forceAppPointDistance = 0.0f;  // friction acts this far above the contact
    Vec3 center;                         // mount point, local to this object
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0;  // N m, + drives forward
    float brakeTorque = 0;  // N m, >= 0
    float steerAngle = 0;   // degrees about the mount's up axis
    int layerMask = Layers::kDefaultRaycastLayers;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isGrounded() const { return grounded_; }
    // False when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    float rpm() const { return rpm_; }
    // Where the wheel's centre is now and how it is turned (steer and spin).
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const;
    // How far the spring is compressed, 0 (hanging) to 1 (bottomed out).
    float compression() const { return compression_; }

    // --- used by PhysicsWorld ---
    void Simulate(PhysicsWorld& physics, float dt);

private:
    struct Frame;
    Frame mountFrame(const Rigidbody& body) const;
    void goAirborne(float dt);
    float suspensionForce(float travel, float closingSpeed);
    void applyFriction(Rigidbody& body, const Frame& f, float load, float dt);
    float longitudinalForce(float vLong, float maxGrip, float carriedMass, float dt);

    PhysicsWorld* registeredWith_ = nullptr;
    Ref<Rigidbody> body_;
    bool grounded_ = false;
    WheelHit hit_;
    float rpm_ = 0;
    float spinAngle_ = 0;  // degrees, for the visual pose
    float compression_ = 0;
    float lastTravel_ = -1;
    float hitDistance_ = 0;
};

}  // namespace engine
