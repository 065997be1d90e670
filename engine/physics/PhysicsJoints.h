#pragma once
// Internal to engine/physics: the Bullet constraints behind the joints. A
// joint's constraint exists while both of its bodies are in the Bullet world;
// it is let go before either body is taken out for good, and made afresh when
// a body, its centre of mass or an anchor changed.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

class btDiscreteDynamicsWorld;
class btPoint2PointConstraint;
class btRigidBody;

namespace engine {

class PointJoint;

class PhysicsJoints {
public:
    explicit PhysicsJoints(btDiscreteDynamicsWorld& world);
    ~PhysicsJoints();
    PhysicsJoints(const PhysicsJoints&) = delete;
    PhysicsJoints& operator=(const PhysicsJoints&) = delete;

    void Add(PointJoint& joint);
    void Remove(PointJoint& joint);
    // Before a body leaves the world for good: the constraints on it go first.
    void Release(const btRigidBody* body);
    // Before each step.
    void Sync();

private:
    struct Entry;
    void drop(Entry& e);

    btDiscreteDynamicsWorld& world_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
