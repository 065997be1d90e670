#pragma once
// A ball joint: holds a point of this object's body to a point of another body,
// leaving both free to turn about it. The physics world solves it together
// with the contacts in each step (an impulse on the effective mass at the
// anchor), so it stays closed and stable between a heavy body and a light,
// thin one, where a stiff spring would blow up. Sits on an object with a
// Rigidbody; acts while it is enabled and both bodies are simulated. The two
// bodies still collide unless their colliders ignore each other.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class PointJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;           // the joint, local to this object
    Vec3 connectedAnchor;  // the same point, local to the connected body's object

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Rigidbody* body() const;  // this object's
    Vec3 worldAnchor() const;
    Vec3 connectedWorldAnchor() const;
    // How far the two anchors are apart (0 when the joint holds exactly).
    float separation() const;

private:
    PhysicsWorld* registeredWith_ = nullptr;
};

}  // namespace engine
