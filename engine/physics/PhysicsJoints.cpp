/*
 * Keeps one entry per registered joint, holding a Bullet point-to-point constraint while both
 * bodies are simulated. Add only registers the joint; Sync creates, keeps or replaces the
 * constraint before a step. Release lets go of a body's constraints but keeps the entries, so a
 * later Sync can build them again. Constraints are let go through drop, which takes them out of
 * the Bullet world before freeing them.
 */
#include "engine/physics/PhysicsJoints.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The bodies and pivots record what the constraint was built from, so Sync can tell when it is
// stale.
struct PhysicsJoints::Entry {
    PointJoint* joint = nullptr;
    std::unique_ptr<btPoint2PointConstraint> constraint;
    const btRigidBody* a = nullptr;
    const btRigidBody* b = nullptr;
    btVector3 pivotA, pivotB;
};

namespace {

bool Simulated(const Rigidbody* rb) {
    // A broadphase handle means that the body is in the Bullet world at present.
    return rb && rb->isActiveAndEnabled() && rb->native() && rb->native()->getBroadphaseHandle();
}

// The anchor in the frame of the Bullet body, which sits at the centre of mass.
btVector3 Pivot(const Rigidbody& rb, Vec3 anchor) {
    // For example, anchor (0, 1, 0) at scale 2 with the centre of mass at (0, 0.5, 0) gives the
    // pivot (0, 1.5, 0).
    return bullet::ToBt(Scale(anchor, rb.transform().lossyScale()) - rb.appliedCenterOfMass());
}

}  // namespace

PhysicsJoints::PhysicsJoints(btDiscreteDynamicsWorld& world) : world_(world) {}

PhysicsJoints::~PhysicsJoints() {
    // This uses world_, so the Bullet world has to outlive this object.
    for (auto& e : entries_) drop(*e);
}

void PhysicsJoints::Add(PointJoint& joint) {
    for (auto& e : entries_)
        if (e->joint == &joint) return;
    auto e = std::make_unique<Entry>();
    e->joint = &joint;
    entries_.push_back(std::move(e));
}

void PhysicsJoints::Remove(PointJoint& joint) {
    std::erase_if(entries_, [&](std::unique_ptr<Entry>& e) {
        if (e->joint != &joint) return false;
        drop(*e);
        return true;
    });
}

void PhysicsJoints::Release(const btRigidBody* body) {
    for (auto& e : entries_)
        if (e->constraint && (e->a == body || e->b == body)) drop(*e);
}

void PhysicsJoints::Sync() {
    for (auto& e : entries_) {
        PointJoint& joint = *e->joint;
        Rigidbody* ra = joint.body();
        Rigidbody* rb = joint.connectedBody.get();
        // ra == rb also covers two missing bodies.
        if (!joint.isActiveAndEnabled() || ra == rb || !Simulated(ra) || !Simulated(rb)) {
            drop(*e);
            continue;
        }
        btVector3 pivotA = Pivot(*ra, joint.anchor), pivotB = Pivot(*rb, joint.connectedAnchor);
        if (e->constraint && e->a == ra->native() && e->b == rb->native() && e->pivotA == pivotA &&
            e->pivotB == pivotB)
            continue;
        drop(*e);
        e->constraint =
            std::make_unique<btPoint2PointConstraint>(*ra->native(), *rb->native(), pivotA, pivotB);
        e->a = ra->native();
        e->b = rb->native();
        e->pivotA = pivotA;
        e->pivotB = pivotB;
        // False leaves collisions between the two joined bodies on.
        world_.addConstraint(e->constraint.get(), false);
    }
}

void PhysicsJoints::drop(Entry& e) {
    if (!e.constraint) return;
    world_.removeConstraint(e.constraint.get());
    e.constraint.reset();
    e.a = e.b = nullptr;
}

}  // namespace engine
