#pragma once
// A body the physics world moves. Tunables are plain fields, applied at the
// next physics step; velocities, forces and poses act at once. Setting the
// object's transform teleports the body (the world notices the transform's
// version change).
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
    bool isKinematic = false;
    bool useGravity = true;
    // Off: the body and its colliders touch nothing and casts pass through them.
    bool detectCollisions = true;
    int constraints = kConstraintsNone;  // RigidbodyConstraints flags
    // Interpolate: drawn between the last two simulated poses (Extrapolate draws the same).
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    float maxAngularVelocity = 7.0f;  // rad/s
    float sleepThreshold = 0.005f;    // kinetic energy per unit mass under which it may sleep

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s, world axes
    void setAngularVelocity(Vec3 w);
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // The body's own pose (its object's), and where its centre of mass sits.
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    // Kinematic bodies move there over the next step (pushing what they meet);
    // dynamic ones are placed there.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    // In the body's local frame; by default the middle of its colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // --- used by PhysicsWorld and WheelCollider ---
    btRigidBody* native() const { return native_; }
    void setNative(btRigidBody* body) { native_ = body; }
    // The centre of mass the native body was built with (local frame).
    Vec3 appliedCenterOfMass() const { return appliedCom_; }
    void setAppliedCenterOfMass(Vec3 c) { appliedCom_ = c; }
    bool hasCustomCenterOfMass() const { return customCom_; }
    // Force at a point without waking a sleeping body (wheels resting on the ground).
    void ApplyForceAtPositionQuietly(Vec3 force, Vec3 worldPoint);

private:
    float massFor(ForceMode mode) const;
    bool pushesAtOnce(ForceMode mode) const;

    btRigidBody* native_ = nullptr;
    PhysicsWorld* registeredWith_ = nullptr;
    Vec3 customComValue_;
    bool customCom_ = false;
    Vec3 appliedCom_;
    // What the body does before it is in a physics world.
    Vec3 pendingVelocity_, pendingAngularVelocity_;
};

}  // namespace engine
