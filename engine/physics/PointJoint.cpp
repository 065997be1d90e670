/*
 * Registers the joint with the world's physics system while it is enabled, and computes its two
 * anchors in world space from the current transforms. It remembers which system it joined, so that
 * leaving goes to the same one.
 */
#include "engine/physics/PointJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void PointJoint::OnEnable() {
    registeredWith_ = world().GetSystem<PhysicsWorld>();
    if (registeredWith_) registeredWith_->Register(*this);
}

void PointJoint::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
    // Cleared so that OnDestroy after OnDisable does nothing more.
    registeredWith_ = nullptr;
}

void PointJoint::OnDestroy() {
    OnDisable();
}

Rigidbody* PointJoint::body() const {
    return GetComponent<Rigidbody>();
}

Vec3 PointJoint::worldAnchor() const {
    return transform().TransformPoint(anchor);
}

// Without a connected body, connectedAnchor is read as a world position.
Vec3 PointJoint::connectedWorldAnchor() const {
    Rigidbody* other = connectedBody.get();
    return other ? other->transform().TransformPoint(connectedAnchor) : connectedAnchor;
}

float PointJoint::separation() const {
    return Distance(worldAnchor(), connectedWorldAnchor());
}

}  // namespace engine
