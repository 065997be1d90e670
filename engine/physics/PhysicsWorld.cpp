/*
 * Joins the parts of the physics system: a Bullet scene, the joints, the wheels and the contact
 * tracker, with most public calls passed straight to one of them. FixedStep drives them in a fixed
 * order: transforms in, wheels, joints, simulation, poses out, then contacts. Scene queries first
 * bring moved transforms into Bullet, at most once a frame and not while a step runs. BeginFrame
 * and AfterUpdate bracket the frame, so that interpolated poses show only between them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsJoints.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

struct PhysicsWorld::Impl {
    PhysicsScene scene;
    // Declared after the scene because it is built from the scene's world, and members are
    // destroyed in reverse order, so the joints go first.
    PhysicsJoints joints{scene.world()};  // goes before the scene's bodies do
    ContactTracker contacts;
    std::vector<Ref<WheelCollider>> wheels;
    std::vector<WheelCollider*> stepWheels;  // this step's, resolved once
    std::vector<Rigidbody*> stepBodies;      // and the body each one is on
    NearbyObjects nearby;
    // The largest value, which no real frame count reaches, so the first query syncs even in frame
    // 0.
    std::uint64_t lastQuerySyncFrame = ~0ull;
    bool stepping = false;

    // Returns early during a step, since FixedStep has already synced and the wheels may cast
    // rays. Otherwise the first query of a frame syncs and later ones in that frame reuse the
    // result. A transform moved between two queries of one frame is therefore not picked up here
    // by the second.
    void syncForQuery() {
        if (stepping || lastQuerySyncFrame == Time::frameCount()) return;
        lastQuerySyncFrame = Time::frameCount();
        scene.SyncFromTransforms();
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Puts back the simulated poses that AfterUpdate replaced, so that game code and the next sync
// don't take an in-between pose for a move.
void PhysicsWorld::BeginFrame() {
    impl_->scene.RestoreSimulatedPoses();
}

void PhysicsWorld::AfterUpdate() {
    // How far the clock has gone past the last step, in steps.
    const World::Clock& clock = World::current().clock();
    // Guards the division below. With a step of 0.02 s and 0.005 s left in the accumulator, alpha
    // is 0.25: a quarter of the way from the previous pose to the last.
    if (clock.fixedDeltaTime <= 0) return;
    impl_->scene.ShowInterpolated(
        static_cast<float>(clock.fixedAccumulator / clock.fixedDeltaTime));
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    m.stepping = true;
    // Comes before the wheels, whose rays must meet objects where their transforms now put them.
    m.scene.SyncFromTransforms();
    // Resolved once: no hook runs between here and the step, so none can go away.
    m.stepWheels.clear();
    // Stays parallel to stepWheels: index i in both lists belongs to the same wheel, so they are
    // cleared and filled together.
    m.stepBodies.clear();
    for (auto& r : m.wheels)
        if (WheelCollider* w = r.get(); w && w->isActiveAndEnabled()) {
            m.stepWheels.push_back(w);
            m.stepBodies.push_back(w->attachedRigidbody());
        }
    // Every contact first, so an anti-roll bar sees both of its wheels' travel;
    // the wheels of one car cast among what was gathered under the car once.
    auto& wheels = m.stepWheels;
    // Handles wheels in runs that share a body. Only neighbours in the list are grouped: bodies A,
    // A, B, A make three runs, and the second run of A gathers again. That costs time but doesn't
    // change which wheels are updated.
    for (std::size_t i = 0; i < wheels.size();) {
        Rigidbody* body = m.stepBodies[i];
        std::size_t end = i + 1;
        while (end < wheels.size() && m.stepBodies[end] == body) ++end;
        bool gathered = false;
        // A sleeping car whose wheels drive nothing keeps its last contacts: nothing to gather.
        bool resting = body && body->IsSleeping();
        // One wheel with any torque, forward or reverse, ends the rest for the whole run.
        for (std::size_t k = i; k < end && resting; ++k) resting = wheels[k]->motorTorque == 0;
        if (body && body->native() && !resting) {
            Vec3 lo, hi;
            for (std::size_t k = i; k < end; ++k) {
                Vec3 from, to;
                wheels[k]->SuspensionRay(from, to);
                Vec3 a{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)};
                Vec3 b{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)};
                // The first wheel of the run sets the box and the others grow it, so the starting
                // values of lo and hi never count.
                lo = k == i ? a
                            : Vec3{std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
                hi = k == i ? b
                            : Vec3{std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
            }
            // Refills the shared list, so its contents hold for this run of wheels only. The body
            // itself is left out, or the rays could hit the car's own colliders.
            GatherNearby(m.scene, lo, hi, body, m.nearby);
            gathered = true;
        }
        for (std::size_t k = i; k < end; ++k)
            wheels[k]->UpdateContact(*this, dt, body, gathered ? &m.nearby : nullptr);
        i = end;
    }
    // A second pass, because forces may depend on the contacts of wheels in the same car, which
    // are complete only now.
    for (WheelCollider* w : wheels) w->ApplyForces(*this, dt);
    // After the wheels and right before the step, so the solver works with up-to-date constraints.
    m.joints.Sync();
    m.scene.Step(dt);
    m.scene.WriteBackPoses();
    // Cleared before the contact hooks run, so a query made from a hook can sync again.
    m.stepping = false;
    m.contacts.Update(m.scene);
}

// The tests are independent because the component arrives as its base type. Each match drops the
// raw pointers held for it before the object goes away.
void PhysicsWorld::OnComponentDestroyed(Component& component) {
    if (auto* c = dynamic_cast<Collider*>(&component)) Unregister(*c);
    if (auto* rb = dynamic_cast<Rigidbody*>(&component)) Unregister(*rb);
    if (auto* w = dynamic_cast<WheelCollider*>(&component)) Unregister(*w);
    if (auto* j = dynamic_cast<PointJoint*>(&component)) Unregister(*j);
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->scene.gravity();
}
void PhysicsWorld::setGravity(Vec3 g) {
    impl_->scene.setGravity(g);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    impl_->scene.filter().IgnoreLayers(a, b, ignore);
    // Bullet asks the filter when a pair first overlaps and then keeps the pair, so a changed rule
    // needs the existing pairs filtered again.
    impl_->scene.RefreshPairs();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return impl_->scene.filter().LayersIgnored(a, b);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    impl_->scene.filter().IgnorePair(a, b, ignore);
    impl_->scene.RefreshPairs();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->scene.filter().PairIgnored(a, b);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers,
                           const Rigidbody* ignoreBody) {
    impl_->syncForQuery();
    RayQuery q{origin, direction, maxDistance, layerMask, triggers, ignoreBody};
    return ClosestRayHit(impl_->scene, q, hit);
}

bool PhysicsWorld::RaycastAmong(const NearbyObjects& nearby, Vec3 origin, Vec3 direction,
                                RaycastHit* hit, float maxDistance, int layerMask,
                                const Rigidbody* ignoreBody) {
    // No sync here: the objects were gathered from the scene as it stood, and this is meant for
    // use inside a step. Triggers are never reported.
    RayQuery q{origin,    direction, maxDistance, layerMask, QueryTriggerInteraction::Ignore,
               ignoreBody};
    return ClosestRayHitAmong(nearby, q, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    impl_->syncForQuery();
    RayQuery q{origin, direction, maxDistance, layerMask, triggers, nullptr};
    return AllRayHits(impl_->scene, q);
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    impl_->syncForQuery();
    RayQuery q{origin, direction, maxDistance, layerMask, triggers, nullptr};
    return ClosestSphereHit(impl_->scene, q, radius, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    impl_->syncForQuery();
    return CollidersInSphere(impl_->scene, center, radius, layerMask, triggers);
}

void PhysicsWorld::Register(Collider& c) {
    impl_->scene.AddCollider(c);
}

// Contacts go first, while the collider is still in the scene. The filter's ignored pairs are
// keyed by address, so they must go too, or a new collider at the same address would inherit them.
void PhysicsWorld::Unregister(Collider& c) {
    impl_->contacts.Forget(&c);
    impl_->scene.RemoveCollider(c);
    impl_->scene.filter().Forget(c);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    impl_->scene.AddBody(rb);
}
void PhysicsWorld::Unregister(Rigidbody& rb) {
    // Constraints point at the native body, so they are released before RemoveBody takes it away.
    if (rb.native()) impl_->joints.Release(rb.native());
    impl_->scene.RemoveBody(rb);
}

void PhysicsWorld::Register(PointJoint& j) {
    impl_->joints.Add(j);
}
void PhysicsWorld::Unregister(PointJoint& j) {
    impl_->joints.Remove(j);
}

// Registering twice keeps one entry; a second one would apply the wheel's forces twice a step.
void PhysicsWorld::Register(WheelCollider& w) {
    for (auto& r : impl_->wheels)
        if (r.get() == &w) return;
    impl_->wheels.emplace_back(&w);
}

void PhysicsWorld::Unregister(WheelCollider& w) {
    auto& v = impl_->wheels;
    // Also sweeps out references whose wheel is already gone.
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& r) { return !r || r.get() == &w; }),
            v.end());
}

// Removes and adds the collider to make its shape afresh. Unlike Unregister it leaves the filter
// alone, so ignored pairs survive a rebuild.
void PhysicsWorld::Rebuild(Collider& c) {
    impl_->contacts.Forget(&c);
    impl_->scene.RemoveCollider(c);
    impl_->scene.AddCollider(c);
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
    return impl_->scene.BoundsOf(c);
}
Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    return impl_->scene.BodyOf(c);
}
void PhysicsWorld::Teleport(Rigidbody& rb, bool sweep) {
    impl_->scene.Teleport(rb, sweep);
}
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    impl_->scene.RebuildBody(rb);
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->scene.bodyCount();
}
std::size_t PhysicsWorld::colliderCount() const {
    return impl_->scene.colliderCount();
}

}  // namespace engine
