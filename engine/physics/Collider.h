#pragma once
// Base of the shapes that take part in physics. A collider belongs to the
// nearest enabled Rigidbody on its object or an ancestor (colliders on a
// body's children make one compound body); without one it is static level
// geometry. A trigger reports overlaps instead of pushing back.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    bool isTrigger = false;
    // Surface: sliding friction and bounciness (0 dead, 1 fully elastic). Colliders
    // of one body share their average.
    float friction = 0.6f;
    float bounciness = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The body this collider moves with, or nullptr for static geometry.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    Bounds bounds() const;
    // Rebuilds the shape after its tunables changed while it was enabled.
    void Refresh();

    // --- used by PhysicsWorld ---
    // The shape at this object's world scale, centred where LocalCenter() says.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale,
                                                          bool forDynamicBody) const = 0;
    virtual Vec3 LocalCenter() const { return {}; }
    // Seen by ray casts alone (see MeshCollider::raycastOnly).
    virtual bool RaycastOnly() const { return false; }

private:
    PhysicsWorld* registeredWith_ = nullptr;
};

}  // namespace engine
