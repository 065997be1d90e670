#pragma once
// A car wheel. A ray cast down from the wheel's mount gives the suspension
// (spring and damper along the mount's up axis, plus an optional anti-roll
// bar to the other wheel of its axle). The wheel spins: drive, brake and
// rolling-resistance torques and the tyre's own force turn it, and the slip
// between its rim speed and the ground gives the tyre force that pushes the
// body at the contact patch. Sits on a child object of the car; the nearest
// Rigidbody above it is the car body. The physics world runs every enabled
// wheel just before each step: first all contacts, then all forces.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/TyreModel.h"

namespace engine {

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
    float force = 0;          // suspension load, N
    float forwardSlip = 0;    // slip ratio: > 0 spinning, -1 locked while rolling forward
    float sidewaysSlip = 0;   // slip angle, radians, > 0 when the contact moves right
    float forwardForce = 0;   // tyre force along forwardDir, N
    float sidewaysForce = 0;  // tyre force along sidewaysDir, N
    float slidingSpeed = 0;   // m/s the tread slides over the ground
    Ref<Collider> collider;
};

class Rigidbody;
class PhysicsWorld;
struct NearbyObjects;

class WheelCollider : public Component {
public:
    float mass = 20.0f;  // wheel and tyre, kg (their spin inertia follows)
    float radius = 0.35f;
    float suspensionDistance = 0.2f;
    float forceAppPointDistance = 0.0f;  // tyre force acts this far above the contact patch
    Vec3 center;                         // mount point, local to this object
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.15f, 1.0f, 0.85f, 1.0f};
    // The load the friction values are for; more load grips less than proportionally.
    float nominalLoad = 3500;  // N
    float loadSensitivity = 0.15f;
    // Distance the tyre rolls before a new slip angle is fully felt.
    float relaxationLength = 0.3f;     // m
    float rollingResistance = 0.013f;  // share of the load, as a torque against the spin
    float motorTorque = 0;             // N m, + drives forward
    float brakeTorque = 0;             // N m, >= 0
    float steerAngle = 0;              // degrees about the mount's up axis
    // Spinning parts behind the wheel (the engine through the gears), kg m^2.
    float drivetrainInertia = 0;
    // An anti-roll bar to the other wheel of the axle: N per metre of travel difference.
    Ref<WheelCollider> antiRollPartner;
    float antiRollStiffness = 0;
    int layerMask = Layers::kDefaultRaycastLayers;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isGrounded() const { return grounded_; }
    // False when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    float rpm() const;
    float angularVelocity() const { return omega_; }  // rad/s, + rolling forward
    void setAngularVelocity(float radPerSecond) { omega_ = radPerSecond; }
    // Where the wheel's centre is now and how it is turned (steer and spin).
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const;
    // How far the spring is compressed, 0 (hanging) to 1 (bottomed out).
    float compression() const { return compression_; }
    float travel() const { return grounded_ ? travel_ : 0.0f; }  // m
    // Most longitudinal force the tyre gives at the last step's load and slip angle.
    float peakForwardForce() const { return peakForward_; }
    float spinInertia() const;  // the wheel's own and the drivetrain's, kg m^2

    // --- used by PhysicsWorld ---
    // Where this step's suspension ray starts and ends (world space).
    void SuspensionRay(Vec3& from, Vec3& to);
    // `body`: attachedRigidbody(), looked up once; `nearby`: what lies under
    // the car, gathered for all its wheels (or null).
    void UpdateContact(PhysicsWorld& physics, float dt, Rigidbody* body,
                       const NearbyObjects* nearby);
    void ApplyForces(PhysicsWorld& physics, float dt);

private:
    struct Frame {
        Vec3 top, up, forward, right;
    };
    Frame mountFrame() const;
    void spinInTheAir(float dt);
    float suspensionForce(float travel, float closingSpeed) const;
    float antiRollForce() const;
    void applyFriction(Rigidbody& body, float load, float g, float dt);

    PhysicsWorld* registeredWith_ = nullptr;
    Frame frame_;                    // the mount this step, worked out once
    Rigidbody* ground_ = nullptr;    // a moving body the wheel stands on, this step only
    Rigidbody* stepBody_ = nullptr;  // the car body, this step only
    Ref<Rigidbody> body_;
    bool grounded_ = false;
    bool active_ = false;  // simulated this step (the body is awake)
    WheelHit hit_;
    float omega_ = 0;
    float spinAngle_ = 0;  // degrees, for the visual pose
    float compression_ = 0;
    float travel_ = 0;
    float springLoad_ = 0;
    float hitDistance_ = 0;
    float relaxedSlipAngle_ = 0;
    float lastForwardForce_ = 0;
    // The curves' shapes, rebuilt only when a curve's sliding share changes.
    SlipCurveShape forwardShape_, sidewaysShape_;
    float forwardShapeFor_ = -1, sidewaysShapeFor_ = -1;
    float peakForward_ = 0;
};

}  // namespace engine
