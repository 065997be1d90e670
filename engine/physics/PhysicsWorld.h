#pragma once
// The physics system of a world, on Bullet. The app (and tests) add it with
// world.AddSystem<PhysicsWorld>(); components find it themselves. Each fixed
// step it picks up teleported transforms, runs the wheels, steps the
// simulation once with the fixed step, writes poses back, then calls the
// trigger and collision hooks. Joints (PointJoint) get their constraints
// just before the step. Bodies that ask for interpolation are drawn
// between their last two simulated poses from the late updates to the render;
// updates and fixed updates see the simulated pose.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PointJoint;
class WheelCollider;
// What lies under one car, gathered once a step for all its wheels' rays.
struct NearbyObjects;

class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void BeginFrame() override;
    void FixedStep(float dt) override;
    void AfterUpdate() override;
    void OnComponentDestroyed(Component& component) override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, const Rigidbody* ignoreBody = nullptr);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    // --- used by the physics components ---
    // Raycast among the objects gathered for a car (see NearbyObjects).
    bool RaycastAmong(const NearbyObjects& nearby, Vec3 origin, Vec3 direction, RaycastHit* hit,
                      float maxDistance, int layerMask, const Rigidbody* ignoreBody);
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(WheelCollider& w);
    void Unregister(WheelCollider& w);
    void Register(PointJoint& j);
    void Unregister(PointJoint& j);
    void Rebuild(Collider& c);
    Bounds BoundsOf(const Collider& c) const;
    Rigidbody* BodyOf(const Collider& c) const;
    // Re-reads the pose of a body whose transform the caller just set.
    // `sweep` keeps the motion (kinematic moves push what they meet).
    void Teleport(Rigidbody& rb, bool sweep = false);
    // Rebuilds the body's shape after its centre of mass moved.
    void RebuildBody(Rigidbody& rb);

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
