/*
 * Wraps a Bullet rigid body behind the component's own interface. The native body exists only
 * between registration with the physics world and OnDisable; outside that span velocities live in
 * pending fields, poses come from the transform, and forces are dropped. Poses are written to the
 * transform first and then handed to the world as a teleport, while velocities and forces go
 * straight to Bullet. Bullet places a body by its centre of mass, so reads of the position convert
 * through appliedCom_.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

// Velocities set before the body existed are handed over once Register has supplied a native body.
// If there is no physics world, or native_ is still null, they stay pending.
void Rigidbody::OnEnable() {
    registeredWith_ = world().GetSystem<PhysicsWorld>();
    if (!registeredWith_) return;
    registeredWith_->Register(*this);
    if (native_) {
        native_->setLinearVelocity(ToBt(pendingVelocity_));
        native_->setAngularVelocity(ToBt(pendingAngularVelocity_));
    }
}

// The velocities are copied out before Unregister, while native_ can still be read, so that a
// later OnEnable resumes the motion.
void Rigidbody::OnDisable() {
    if (native_) {
        pendingVelocity_ = velocity();
        pendingAngularVelocity_ = angularVelocity();
    }
    if (registeredWith_) registeredWith_->Unregister(*this);
    registeredWith_ = nullptr;
    native_ = nullptr;
}

// May run after OnDisable has already done the work: both pointers are null by then, so the second
// pass changes nothing.
void Rigidbody::OnDestroy() {
    OnDisable();
}

Vec3 Rigidbody::velocity() const {
    return native_ ? FromBt(native_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!native_) {
        pendingVelocity_ = v;
        return;
    }
    native_->setLinearVelocity(ToBt(v));
    // A zero velocity does not wake the body, so code that keeps stopping a resting body lets it
    // sleep.
    if (v.sqrLength() > 0) native_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return native_ ? FromBt(native_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!native_) {
        pendingAngularVelocity_ = w;
        return;
    }
    native_->setAngularVelocity(ToBt(w));
    if (w.sqrLength() > 0) native_->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    // Without a native body the pending spin is left out and every point gets the linear velocity.
    if (!native_) return pendingVelocity_;
    // Bullet wants the offset from the centre of mass in world axes, and adds spin x offset to the
    // linear velocity. A spin of (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
    btVector3 rel = ToBt(worldPoint) - native_->getCenterOfMassPosition();
    return FromBt(native_->getVelocityInLocalPoint(rel));
}

Vec3 Rigidbody::position() const {
    if (!native_) return transform().position();
    const btTransform& t = native_->getWorldTransform();
    // Bullet's origin is the centre of mass, so the offset, turned into world axes, is taken off
    // again. With the origin at height 5, no rotation and appliedCom_ (0, 1, 0), the object sits
    // at height 4.
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * appliedCom_;
}

Quat Rigidbody::rotation() const {
    return native_ ? FromBt(native_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::setPosition(Vec3 p) {
    // The transform must be written first, because Teleport is given no pose of its own.
    transform().setPosition(p);
    if (registeredWith_) registeredWith_->Teleport(*this);
}

void Rigidbody::setRotation(Quat q) {
    transform().setRotation(q);
    if (registeredWith_) registeredWith_->Teleport(*this);
}

void Rigidbody::MovePosition(Vec3 p) {
    transform().setPosition(p);
    // Passing isKinematic is what separates a move over the next step from a plain placement.
    if (registeredWith_) registeredWith_->Teleport(*this, isKinematic);
}

void Rigidbody::MoveRotation(Quat q) {
    transform().setRotation(q);
    if (registeredWith_) registeredWith_->Teleport(*this, isKinematic);
}

Vec3 Rigidbody::centerOfMass() const {
    // A custom value shows here as soon as it is set, whereas position() keeps to appliedCom_,
    // which has to match the native body as built.
    return customCom_ ? customComValue_ : appliedCom_;
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    customCom_ = true;
    customComValue_ = local;
    // The flag and value are stored before the rebuild so that it can read them; outside a world
    // they simply wait.
    if (registeredWith_) registeredWith_->RebuildBody(*this);
}

void Rigidbody::ResetCenterOfMass() {
    customCom_ = false;
    if (registeredWith_) registeredWith_->RebuildBody(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (native_) return FromBt(native_->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

// Bullet divides by mass, so mass-free modes are multiplied by it beforehand. An acceleration of 3
// on a mass of 1200 becomes a force of 3600, which Bullet turns back into 3.
float Rigidbody::massFor(ForceMode mode) const {
    bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    return massless ? mass : 1.0f;
}

bool Rigidbody::pushesAtOnce(ForceMode mode) const {
    return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // Unlike velocities, forces are not kept for later: without a native body the call has no
    // effect.
    if (!native_ || isKinematic) return;
    btVector3 f = ToBt(force * massFor(mode));
    // An impulse changes the velocity immediately, while a force accumulates in Bullet until the
    // step integrates it.
    if (pushesAtOnce(mode))
        native_->applyCentralImpulse(f);
    else
        native_->applyCentralForce(f);
    // A sleeping body is not integrated, so the push would not move it without this.
    native_->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!native_ || isKinematic) return;
    btVector3 t = ToBt(torque);
    // Mass-free modes mean "this angular acceleration": scale by the inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Bullet stores the inverse inertia, so it is inverted back to get torque = inertia *
        // acceleration. An inertia of 4 about the axis and an acceleration of 2 give a torque of
        // 8.
        btMatrix3x3 inertia = native_->getInvInertiaTensorWorld().inverse();
        t = inertia * t;
    }
    if (pushesAtOnce(mode))
        native_->applyTorqueImpulse(t);
    else
        native_->applyTorque(t);
    native_->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!native_ || isKinematic) return;
    btVector3 f = ToBt(force * massFor(mode));
    // The lever arm runs from the centre of mass in world axes; a push off that point also turns
    // the body.
    btVector3 rel = ToBt(worldPoint) - native_->getCenterOfMassPosition();
    if (pushesAtOnce(mode))
        native_->applyImpulse(f, rel);
    else
        native_->applyForce(f, rel);
    native_->activate(true);
}

// Takes a plain force, with no mode. Leaving out activate() matters: a support force applied each
// step would otherwise keep a parked car awake for good.
void Rigidbody::ApplyForceAtPositionQuietly(Vec3 force, Vec3 worldPoint) {
    if (!native_ || isKinematic) return;
    native_->applyForce(ToBt(force), ToBt(worldPoint) - native_->getCenterOfMassPosition());
}

void Rigidbody::Sleep() {
    if (!native_) return;
    native_->setLinearVelocity(btVector3(0, 0, 0));
    native_->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant sets the state even where setActivationState would refuse, as it does for
    // bodies with deactivation disabled.
    if (!isKinematic) native_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (native_ && !isKinematic) native_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body that merely wants to deactivate still counts as awake.
    return native_ && !isKinematic && native_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
