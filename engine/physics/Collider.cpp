/*
 * Keeps a collider registered with its world's PhysicsWorld while it is enabled. The other methods
 * go through the pointer OnEnable stored, so without a registration they return a fallback or do
 * nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::OnEnable() {
    registeredWith_ = world().GetSystem<PhysicsWorld>();
    if (registeredWith_) registeredWith_->Register(*this);
}

void Collider::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
    registeredWith_ = nullptr;
}

// OnDisable clears the pointer, so a collider that was already disabled is not unregistered twice.
void Collider::OnDestroy() {
    OnDisable();
}

Rigidbody* Collider::attachedRigidbody() const {
    return registeredWith_ ? registeredWith_->BodyOf(*this) : nullptr;
}

Bounds Collider::bounds() const {
    if (registeredWith_) return registeredWith_->BoundsOf(*this);
    return {transform().TransformPoint(LocalCenter()), {}};
}

void Collider::Refresh() {
    if (registeredWith_) registeredWith_->Rebuild(*this);
}

Transform* Collision::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

Transform* RaycastHit::transform() const {
    // The body wins: a hit on a child collider of a compound body gives the body's transform, not
    // the child's.
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
