#pragma once
// Internal to engine/physics: the Bullet world and the book-keeping that ties
// each Bullet object to the engine's colliders and bodies.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct BodyEntry;
struct ColliderEntry;

// What a Bullet collision object stands for: a body (with its compound of
// colliders), or one standalone collider (static geometry, or a trigger,
// which may ride on a body).
struct ObjectInfo {
    BodyEntry* body = nullptr;
    ColliderEntry* single = nullptr;
    BodyEntry* owner() const;
    int layer() const;
    bool isTrigger() const;
    bool isDynamic() const;
    bool raycastOnly() const;
    bool contains(const Collider* c) const;
};

struct ColliderEntry {
    Collider* collider = nullptr;
    BodyEntry* body = nullptr;     // one of this body's compound parts
    BodyEntry* carrier = nullptr;  // a trigger riding on this body
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when not a compound part
    btTransform localToBody = btTransform::getIdentity();
    unsigned seenVersion = 0;
    ObjectInfo info;
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> native;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> parts;
    std::vector<ColliderEntry*> riders;
    unsigned writtenVersion = 0;
    ObjectInfo info;
    struct Applied {
        float mass = -1, drag = -1, angularDrag = -1, sleep = -1;
        bool kinematic = false, gravity = true, collisions = true;
        int constraints = -1;
    } applied;
    Vec3 preStepVelocity, preStepAngular;
    // The last two simulated poses of a body drawn between them (interpolation).
    struct Poses {
        Vec3 fromPosition, toPosition;
        Quat fromRotation, toRotation;
        bool showing = false;  // the transform holds an in-between pose, not `to`
        unsigned shownVersion = 0;
    } poses;
};

class CollisionFilter : public btOverlapFilterCallback {
public:
    CollisionFilter();
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    bool ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const;

    void IgnoreLayers(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const;
    void IgnorePair(const Collider& a, const Collider& b, bool ignore);
    bool PairIgnored(const Collider& a, const Collider& b) const;
    void Forget(const Collider& c);

private:
    unsigned layerMasks_[Layers::kCount];
    std::vector<std::pair<const Collider*, const Collider*>> ignoredPairs_;
};

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    CollisionFilter& filter() { return filter_; }
    Vec3 gravity() const;
    void setGravity(Vec3 g);

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void RebuildBody(Rigidbody& rb);
    // Takes the body's pose from its transform; `sweep` keeps the motion (kinematic moves).
    void Teleport(Rigidbody& rb, bool sweep);
    // Re-filters every pair after the ignore rules changed.
    void RefreshPairs();

    void SyncFromTransforms();
    void Step(float dt);
    void WriteBackPoses();
    // Bodies that ask for interpolation are drawn `alpha` (0..1) of the way
    // from their previous simulated pose to the last one; the simulated pose
    // comes back before anything simulates or reads the frame's physics.
    void ShowInterpolated(float alpha);
    void RestoreSimulatedPoses();

    Bounds BoundsOf(const Collider& c) const;
    Rigidbody* BodyOf(const Collider& c) const;
    static const ObjectInfo* InfoOf(const btCollisionObject* o);
    // The collider a contact or hit on `o` refers to (child index for compound bodies).
    static ColliderEntry* Resolve(const btCollisionObject* o, int childIndex);
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    BodyEntry* findOwnerBody(const Collider& c) const;
    void attach(ColliderEntry& e);
    void detach(ColliderEntry& e);
    void addStandalone(ColliderEntry& e);
    void rebuild(BodyEntry& b);
    void restorePose(BodyEntry& b);
    void applyTunables(BodyEntry& b);
    void addNative(BodyEntry& b);
    void removeNative(BodyEntry& b);
    void readd(ColliderEntry& e);
    void syncStandalone(ColliderEntry& e);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    CollisionFilter filter_;
    btSphereShape emptyBodyShape_{0.05f};
    std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders_;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies_;
    std::vector<BodyEntry*> bodyOrder_;  // creation order, for a deterministic step
};

}  // namespace engine
