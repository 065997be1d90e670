/*
 * Mirrors rigidbodies and colliders as Bullet objects and carries poses both ways. A solid
 * collider below a registered body becomes a child of that body's compound shape; other colliders
 * become standalone objects, and triggers and ray-only shapes among them remember the body that
 * carries them. SyncFromTransforms pushes settings and moved transforms into Bullet, Step
 * simulates, and WriteBackPoses copies the results out; ShowInterpolated then puts in-between
 * poses on the transforms until RestoreSimulatedPoses takes them off. Entries, shapes and Bullet
 * objects point at each other with raw pointers, so the order of unhooking and freeing matters
 * throughout.
 */
#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// World pose of a collider's shape: its object's pose moved to the shape centre.
btTransform ShapePose(const Collider& c) {
    // The pose itself has no scale, as attach builds the scale into the shape. A centre of (1, 0,
    // 0) at scale 2 on an unrotated object at x = 5 lands at x = 7.
    const Transform& t = c.transform();
    Quat r = t.rotation();
    return bullet::Pose(t.position() + r * Scale(c.LocalCenter(), t.lossyScale()), r);
}

// Bullet keeps a body's origin at its centre of mass, so the object's pose is moved by `com`,
// which is in the body's rotated but unscaled frame. WriteBackPoses undoes this shift.
btTransform BodyPose(const Rigidbody& rb, Vec3 com) {
    const Transform& t = rb.transform();
    Quat r = t.rotation();
    return bullet::Pose(t.position() + r * com, r);
}

// Smooths contacts on triangle meshes so their inner edges do not kick.
bool AdjustMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                       int index0, const btCollisionObjectWrapper* w1, int part1, int index1) {
    // The sides go in swapped because Bullet's helper expects the triangle's side first; if that
    // side is no triangle, it leaves the contact as it is.
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    return true;
}

// Deactivation and destruction switch a subtree off from its root down, so
// while a body goes, its children still read as active: look at the ancestors.
bool StaysLive(const Collider& c) {
    if (!c.enabled() || c.destroyRequested()) return false;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!go.activeSelf() || go.destroyRequested()) return false;
    }
    return true;
}

// Bullet keeps (1 - damping)^dt of the velocity over a step, so this form gives a decay of
// e^(-drag * t) whatever the step length. Drag 1 gives about 0.632, which leaves about 0.368 of
// the speed after one second. Negative drag counts as none.
float Damping(float perSecond) {
    return Clamp01(1.0f - std::exp(-std::max(0.0f, perSecond)));
}

// Bullet multiplies motion by these factors, so a frozen axis gets 0 and a free one 1: with only
// the x bit set the result is (0, 1, 1).
btVector3 FreeAxes(int constraints, int x, int y, int z) {
    return {constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f,
            constraints & z ? 0.0f : 1.0f};
}

}  // namespace

// ------------------------------------------------------------- object info

BodyEntry* ObjectInfo::owner() const {
    // The body itself, or the body a standalone collider rides on; null for a static collider.
    return body ? body : (single ? single->carrier : nullptr);
}

int ObjectInfo::layer() const {
    // A body goes by the layer of its own object, not those of its parts. The clamp keeps the
    // result valid as an index into layerMasks_ and as a shift count.
    int l = body ? body->rb->gameObject().layer() : single->collider->gameObject().layer();
    return std::clamp(l, 0, Layers::kCount - 1);
}

bool ObjectInfo::isTrigger() const {
    // Attach never makes a trigger a part, so a body's own object is never one.
    return single && single->collider->isTrigger;
}
bool ObjectInfo::raycastOnly() const {
    return single && single->collider->RaycastOnly();
}
bool ObjectInfo::isDynamic() const {
    // Reads the state last given to Bullet, not the Rigidbody's field, which may have changed
    // since. A trigger carried by a dynamic body is not dynamic itself.
    return body && !body->applied.kinematic;
}

bool ObjectInfo::contains(const Collider* c) const {
    if (single) return single->collider == c;
    // A body matches through any of its parts. Bullet pairs whole objects, so an ignored pair that
    // names one part covers the whole body in ShouldPair.
    for (auto* p : body->parts)
        if (p->collider == c) return true;
    return false;
}

// ------------------------------------------------------------------ filter

CollisionFilter::CollisionFilter() {
    // All bits set: every layer meets every other until IgnoreLayers clears some.
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
}

// Bullet asks this when two bounding boxes begin to overlap and keeps the answer while they do.
// After a rule changes, objects already overlapping must be taken out and put back, as readd and
// RefreshPairs do.
bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = PhysicsScene::InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    auto* b = PhysicsScene::InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && ShouldPair(*a, *b);
}

bool CollisionFilter::ShouldPair(const ObjectInfo& a, const ObjectInfo& b) const {
    BodyEntry* oa = a.owner();
    BodyEntry* ob = b.owner();
    // The null test matters: two static colliders both have no owner, which must not count as
    // sharing one.
    if (oa && oa == ob) return false;
    if ((oa && !oa->rb->detectCollisions) || (ob && !ob->rb->detectCollisions)) return false;
    if (a.raycastOnly() || b.raycastOnly()) return false;
    // A trigger needs a body on at least one side, a solid pair a dynamic one. So a kinematic
    // platform pairs with a static trigger but not with a static wall.
    if (a.isTrigger() || b.isTrigger()) {
        if (!oa && !ob) return false;  // triggers only see things that move
    } else if (!a.isDynamic() && !b.isDynamic()) {
        return false;
    }
    // One direction is enough, because IgnoreLayers writes both.
    if (!(layerMasks_[a.layer()] & (1u << b.layer()))) return false;
    for (auto& [x, y] : ignoredPairs_)
        if ((a.contains(x) && b.contains(y)) || (a.contains(y) && b.contains(x))) return false;
    return true;
}

void CollisionFilter::IgnoreLayers(int a, int b, bool ignore) {
    // Layers out of range are dropped, as they would index outside layerMasks_.
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return;
    if (ignore) {
        // Both masks change together to keep the table symmetric: ignoring layers 3 and 5 clears
        // bit 5 of mask 3 and bit 3 of mask 5.
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
}

bool CollisionFilter::LayersIgnored(int a, int b) const {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return false;
    return !(layerMasks_[a] & (1u << b));
}

void CollisionFilter::IgnorePair(const Collider& a, const Collider& b, bool ignore) {
    // PairIgnored tries both orders, so ignoring (a, b) and then (b, a) stores one entry.
    bool known = PairIgnored(a, b);
    if (ignore && !known) ignoredPairs_.emplace_back(&a, &b);
    if (!ignore && known)
        std::erase_if(ignoredPairs_, [&](auto& p) {
            return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
        });
}

bool CollisionFilter::PairIgnored(const Collider& a, const Collider& b) const {
    for (auto& [x, y] : ignoredPairs_)
        if ((x == &a && y == &b) || (x == &b && y == &a)) return true;
    return false;
}

void CollisionFilter::Forget(const Collider& c) {
    // Pairs are kept by address; one left behind could apply to a new collider created at the same
    // address.
    std::erase_if(ignoredPairs_, [&](auto& p) { return p.first == &c || p.second == &c; });
}

// ------------------------------------------------------------------- scene

PhysicsScene::PhysicsScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Bullet stores only the address of filter_, and uses it in place of its own group and mask
    // test.
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // This hook is a global of Bullet, shared by all scenes. Bullet calls it just for contacts
    // where an object has the custom material flag, which addStandalone sets on triangle meshes.
    gContactAddedCallback = AdjustMeshContact;
}

PhysicsScene::~PhysicsScene() {
    for (auto& [rb, b] : bodies_) {
        removeNative(*b);
        // The Rigidbody can outlive the scene, so it must not keep a pointer to a freed native
        // body.
        b->rb->setNative(nullptr);
    }
    for (auto& [c, e] : colliders_)
        if (e->object) world_->removeCollisionObject(e->object.get());
}

Vec3 PhysicsScene::gravity() const {
    return FromBt(world_->getGravity());
}
void PhysicsScene::setGravity(Vec3 g) {
    world_->setGravity(ToBt(g));
}

const ObjectInfo* PhysicsScene::InfoOf(const btCollisionObject* o) {
    // Relies on the user pointer being an ObjectInfo, which rebuild and addStandalone set.
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

ColliderEntry* PhysicsScene::Resolve(const btCollisionObject* o, int childIndex) {
    const ObjectInfo* info = InfoOf(o);
    if (!info) return nullptr;
    if (info->single) return info->single;
    auto& parts = info->body->parts;
    // A child index equals the index in `parts`, because rebuild adds the children in that order;
    // a change to `parts` therefore needs a rebuild. Without a usable index, only a body with a
    // single part can still be resolved.
    if (childIndex >= 0 && childIndex < static_cast<int>(parts.size())) return parts[childIndex];
    return parts.size() == 1 ? parts[0] : nullptr;
}

BodyEntry* PhysicsScene::findOwnerBody(const Collider& c) const {
    // Starts at the collider's own object, so the nearest registered body wins. A Rigidbody not in
    // bodies_ is passed over, and one further up can own the collider instead.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) {
            auto it = bodies_.find(rb);
            if (it != bodies_.end()) return it->second.get();
        }
    return nullptr;
}

void PhysicsScene::AddCollider(Collider& c) {
    if (colliders_.count(&c)) return;
    // The entry lives on the heap because Bullet and the body's lists keep its address.
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->info.single = e.get();
    ColliderEntry& ref = *e;
    colliders_.emplace(&c, std::move(e));
    attach(ref);
}

void PhysicsScene::RemoveCollider(Collider& c) {
    auto it = colliders_.find(&c);
    if (it == colliders_.end()) return;
    detach(*it->second);
    colliders_.erase(it);
}

// Expects an entry with no object, owner or shape: a new one, or one that has been through detach.
void PhysicsScene::attach(ColliderEntry& e) {
    BodyEntry* body = findOwnerBody(*e.collider);
    // Triggers and ray-only shapes ride on the body as objects of their own.
    bool part = body && !e.collider->isTrigger && !e.collider->RaycastOnly();
    // `part` tells the collider that its shape will be on a body, so a mesh may answer with its
    // convex hull; a trigger or ray-only mesh is asked for its static form.
    e.shape = e.collider->CreateShape(e.collider->transform().lossyScale(), part);
    if (part) {
        e.body = body;
        body->parts.push_back(&e);
        rebuild(*body);
        return;
    }
    e.carrier = body;
    if (body) body->riders.push_back(&e);
    addStandalone(e);
}

// Undoes attach and leaves the entry ready for another attach. The shape is freed last, because
// the Bullet object or the old compound points at it until then.
void PhysicsScene::detach(ColliderEntry& e) {
    if (e.object) {
        world_->removeCollisionObject(e.object.get());
        e.object.reset();
    }
    if (e.carrier) std::erase(e.carrier->riders, &e);
    if (BodyEntry* b = e.body) {
        std::erase(b->parts, &e);
        e.body = nullptr;
        rebuild(*b);  // drops the compound's pointer to this shape
    }
    e.carrier = nullptr;
    e.shape.reset();
}

void PhysicsScene::addStandalone(ColliderEntry& e) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(e.shape.get());
    o->setUserPointer(&e.info);
    o->setWorldTransform(ShapePose(*e.collider));
    o->setFriction(e.collider->friction);
    o->setRestitution(e.collider->bounciness);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Without this flag Bullet would not call AdjustMeshContact for the mesh.
    if (e.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // A ray-only shape is in the world just to be found by queries; ShouldPair turns down all its
    // pairs.
    if (e.collider->RaycastOnly()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else if (e.collider->isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setActivationState(DISABLE_DEACTIVATION);  // so it pairs with static and kinematic too
    } else {
        // As Bullet does for its own static bodies: a pair of a sleeping body and
        // something that never moves by itself is not collided (a parked car at
        // rest against the city's mesh costs nothing); anything awake still is.
        o->setActivationState(ISLAND_SLEEPING);
    }
    o->setCollisionFlags(flags);
    // Noted now so that syncStandalone does not place the object again until its transform
    // changes.
    e.seenVersion = e.collider->transform().version();
    world_->addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
    // The Bullet world holds a plain pointer; the entry owns the object and must take it out
    // before freeing it.
    e.object = std::move(o);
}

// Leaving and re-entering the world drops the object's cached pairs, so CollisionFilter is asked
// again. For a part this has to be done with its whole body.
void PhysicsScene::readd(ColliderEntry& e) {
    if (e.object) {
        world_->removeCollisionObject(e.object.get());
        world_->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
    } else if (e.body) {
        removeNative(*e.body);
        addNative(*e.body);
    }
}

void PhysicsScene::RefreshPairs() {
    for (auto* b : bodyOrder_) {
        removeNative(*b);
        addNative(*b);
    }
    // Parts have no object of their own and were covered by their bodies above.
    for (auto& [c, e] : colliders_)
        if (e->object) readd(*e);
}

void PhysicsScene::AddBody(Rigidbody& rb) {
    if (bodies_.count(&rb)) return;
    auto b = std::make_unique<BodyEntry>();
    b->rb = &rb;
    b->info.body = b.get();
    BodyEntry& ref = *b;
    // Registered before the colliders are gathered, since findOwnerBody looks only at bodies_.
    bodies_.emplace(&rb, std::move(b));
    bodyOrder_.push_back(&ref);
    rebuild(ref);
    // Colliders already registered below this body now move with it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        auto it = colliders_.find(c);
        // Colliders that have a nearer registered body keep it.
        if (it == colliders_.end() || findOwnerBody(*c) != &ref) continue;
        // A full detach and attach is needed because the shape itself may differ on a body, such
        // as a hull in place of a triangle mesh.
        detach(*it->second);
        attach(*it->second);
    }
}

void PhysicsScene::RemoveBody(Rigidbody& rb) {
    auto it = bodies_.find(&rb);
    if (it == bodies_.end()) return;
    BodyEntry& b = *it->second;
    removeNative(b);
    rb.setNative(nullptr);
    // Copied, as both lists die with the entry while the colliders live on.
    std::vector<ColliderEntry*> orphans = b.parts;
    orphans.insert(orphans.end(), b.riders.begin(), b.riders.end());
    for (auto* e : orphans) {
        if (e->object) world_->removeCollisionObject(e->object.get());
        e->object.reset();
        // The links are cleared by hand because detach would rebuild the dying body once for each
        // part.
        e->body = e->carrier = nullptr;
        e->shape.reset();
    }
    std::erase(bodyOrder_, &b);
    // The body must be out of bodies_ before attach runs, or findOwnerBody would hand the
    // colliders back to it. Colliders not attached again keep an entry without a shape, which
    // BoundsOf allows for.
    bodies_.erase(it);
    // Static again, or parts of an outer body; unless they are going away with
    // the body (a car switched off or destroyed), which they tell us next.
    for (auto* e : orphans)
        if (StaysLive(*e->collider)) attach(*e);
}

void PhysicsScene::RebuildBody(Rigidbody& rb) {
    auto it = bodies_.find(&rb);
    if (it != bodies_.end()) rebuild(*it->second);
}

// Builds a new compound from the current parts. The btRigidBody is created the first time and
// reused afterwards, so pointers to it stay valid and its velocities can be put back.
void PhysicsScene::rebuild(BodyEntry& b) {
    // The transform may be showing an in-between pose, which would otherwise be taken as the
    // simulated one.
    restorePose(b);
    Rigidbody& rb = *b.rb;
    const Transform& bt = rb.transform();
    Vec3 bodyPos = bt.position();
    Quat bodyRotInv = bt.rotation().inverse();
    Vec3 centroid;
    for (auto* p : b.parts) {
        btTransform world = ShapePose(*p->collider);
        Vec3 rel = bodyRotInv * (FromBt(world.getOrigin()) - bodyPos);
        p->localToBody = bullet::Pose(rel, bodyRotInv * FromBt(world.getRotation()));
        centroid += rel;
    }
    // A plain mean of the shape centres, whatever their size: parts at x = 0 and x = 2 give x = 1.
    if (!b.parts.empty()) centroid = centroid / static_cast<float>(b.parts.size());
    Vec3 com = rb.hasCustomCenterOfMass() ? rb.centerOfMass() : centroid;

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
    // Children are shifted so that the centre of mass is at the compound's origin: with it at x =
    // 1, parts at 0 and 2 become -1 and 1. The `false` above turns off Bullet's tree for finding
    // children.
    btTransform shift(btQuaternion::getIdentity(), ToBt(-com));
    for (auto* p : b.parts) compound->addChildShape(shift * p->localToBody, p->shape.get());

    // Read before the body is touched, to be put back once the new shape and mass are in.
    Vec3 velocity = rb.velocity(), spin = rb.angularVelocity();
    bool had = b.native != nullptr;
    if (had) removeNative(b);
    // A body without parts still needs some shape, so it gets the scene's placeholder.
    btCollisionShape* shape =
        b.parts.empty() ? static_cast<btCollisionShape*>(&emptyBodyShape_) : compound.get();
    if (!had) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b.native = std::make_unique<btRigidBody>(info);
        b.native->setUserPointer(&b.info);
        rb.setNative(b.native.get());
    }
    // The native body must point at the new shape before the next line frees the old compound.
    b.native->setCollisionShape(shape);
    b.compound = std::move(compound);
    float friction = 0, bounce = 0;
    for (auto* p : b.parts) {
        friction += p->collider->friction;
        bounce += p->collider->bounciness;
    }
    float n = b.parts.empty() ? 1.0f : static_cast<float>(b.parts.size());
    // Parts count equally: frictions 0.2 and 0.6 give 0.4. A body without parts gets 0.6 and no
    // bounce.
    b.native->setFriction(b.parts.empty() ? 0.6f : friction / n);
    b.native->setRestitution(bounce / n);
    // Must match the shift built into the compound, as Teleport, WriteBackPoses and the joint
    // pivots rely on it.
    rb.setAppliedCenterOfMass(com);
    b.native->setWorldTransform(BodyPose(rb, com));
    b.native->setInterpolationWorldTransform(b.native->getWorldTransform());
    b.writtenVersion = bt.version();
    b.poses.fromPosition = b.poses.toPosition = bodyPos;
    b.poses.fromRotation = b.poses.toRotation = bt.rotation();
    // An ordinary mass never equals -1, so applyTunables sees a change and works out the inertia
    // again.
    b.applied.mass = -1;  // mass properties follow the new shape
    applyTunables(b);
    if (had) {
        b.native->setLinearVelocity(ToBt(velocity));
        b.native->setAngularVelocity(ToBt(spin));
    }
    // The body was taken out above, or is new, and applyTunables puts back only a body it finds in
    // the world.
    if (b.native->getBroadphaseHandle() == nullptr) addNative(b);
}

// The broadphase handle shows whether the body is in the world, so repeating this or removeNative
// does nothing.
void PhysicsScene::addNative(BodyEntry& b) {
    if (!b.native || b.native->getBroadphaseHandle()) return;
    world_->addRigidBody(b.native.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    if (!b.applied.gravity) b.native->setGravity(btVector3(0, 0, 0));
}

void PhysicsScene::removeNative(BodyEntry& b) {
    if (b.native && b.native->getBroadphaseHandle()) world_->removeRigidBody(b.native.get());
}

// `applied` holds what Bullet was last given. Comparing it with the Rigidbody's fields lets those
// be changed freely, and makes a call with nothing new cheap.
void PhysicsScene::applyTunables(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    auto& a = b.applied;
    btRigidBody& n = *b.native;
    bool massChanged =
        a.mass != rb.mass || a.kinematic != rb.isKinematic || a.gravity != rb.useGravity;
    if (massChanged) {
        bool inWorld = n.getBroadphaseHandle() != nullptr;
        // Bullet sorts a body by its kind when it is added, so the body is taken out while mass
        // and flags change.
        if (inWorld) removeNative(b);
        // Bullet treats mass 0 as immovable. The floor of 0.0001 keeps a dynamic body with a zero
        // or negative mass movable.
        float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) n.getCollisionShape()->calculateLocalInertia(mass, inertia);
        n.setMassProps(mass, inertia);
        // Read after setMassProps, which sets or clears the static flag itself.
        int flags = n.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        n.setCollisionFlags(flags);
        n.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        // Forced, because the plain setter cannot leave DISABLE_DEACTIVATION when a kinematic body
        // turns dynamic.
        n.forceActivationState(rb.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        if (rb.isKinematic) {
            n.setLinearVelocity(btVector3(0, 0, 0));
            n.setAngularVelocity(btVector3(0, 0, 0));
        }
        n.updateInertiaTensor();
        a.mass = rb.mass;
        a.kinematic = rb.isKinematic;
        a.gravity = rb.useGravity;
        // No set of freeze bits is -1, so the axis factors are applied again below, against the
        // new mass.
        a.constraints = -1;
        if (inWorld) addNative(b);
        // Bullet turns gravity into a force using the mass, so it is set again after each mass
        // change.
        if (!rb.useGravity)
            n.setGravity(btVector3(0, 0, 0));
        else
            n.setGravity(world_->getGravity());
    }
    if (a.collisions != rb.detectCollisions) {
        a.collisions = rb.detectCollisions;
        // Re-entering the broadphase re-filters every pair the body is in.
        if (n.getBroadphaseHandle()) {
            removeNative(b);
            addNative(b);
            // Riders are objects of their own, but ShouldPair also checks their owner's
            // detectCollisions, so their pairs need filtering again too.
            for (auto* r : b.riders) readd(*r);
        }
    }
    if (a.drag != rb.drag || a.angularDrag != rb.angularDrag) {
        n.setDamping(Damping(rb.drag), Damping(rb.angularDrag));
        a.drag = rb.drag;
        a.angularDrag = rb.angularDrag;
    }
    if (a.constraints != rb.constraints) {
        int c = rb.constraints;
        n.setLinearFactor(FreeAxes(c, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
        n.setAngularFactor(FreeAxes(c, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
        a.constraints = c;
    }
    if (a.sleep != rb.sleepThreshold) {
        // The threshold is an energy per unit of mass, v * v / 2, turned into a speed: 0.005 gives
        // 0.1. The same number limits linear and angular speed.
        float v = std::sqrt(2.0f * std::max(0.0f, rb.sleepThreshold));
        n.setSleepingThresholds(v, v);
        a.sleep = rb.sleepThreshold;
    }
}

// Moves the Bullet body to where the transform is now.
void PhysicsScene::Teleport(Rigidbody& rb, bool sweep) {
    auto it = bodies_.find(&rb);
    if (it == bodies_.end()) return;
    BodyEntry& b = *it->second;
    b.native->setWorldTransform(BodyPose(rb, rb.appliedCenterOfMass()));
    // Bullet works out a kinematic body's velocity from the interpolation pose to the world pose.
    // With `sweep` the old pose stays, so a move of 0.1 in a step of 0.02 acts as speed 5; without
    // it the body jumps with no speed.
    if (!sweep) b.native->setInterpolationWorldTransform(b.native->getWorldTransform());
    if (!rb.isKinematic) b.native->activate(true);
    // Refreshed at once so that queries before the next step find the body in its new place.
    if (b.native->getBroadphaseHandle()) world_->updateSingleAabb(b.native.get());
    b.writtenVersion = rb.transform().version();
    // Moved by hand: nothing to draw in between.
    b.poses.fromPosition = b.poses.toPosition = rb.transform().position();
    b.poses.fromRotation = b.poses.toRotation = rb.transform().rotation();
}

void PhysicsScene::syncStandalone(ColliderEntry& e) {
    unsigned v = e.collider->transform().version();
    // The version changes with the transform, so objects at rest cost one comparison.
    if (v == e.seenVersion) return;
    e.seenVersion = v;
    e.object->setWorldTransform(ShapePose(*e.collider));
    world_->updateSingleAabb(e.object.get());
}

// Run this after RestoreSimulatedPoses. ShowInterpolated notes the version it wrote, so a drawn
// pose does not count as a move here and would stay on the transform.
void PhysicsScene::SyncFromTransforms() {
    for (auto* b : bodyOrder_) {
        applyTunables(*b);
        // A version other than the one written here means that something else moved the object, so
        // Bullet follows without a sweep.
        if (b->rb->transform().version() != b->writtenVersion) Teleport(*b->rb, false);
    }
    for (auto& [c, e] : colliders_)
        if (e->object) syncStandalone(*e);
}

void PhysicsScene::Step(float dt) {
    for (auto* b : bodyOrder_) {
        // Kept because the solver changes velocities on contact, and the speed of an impact can
        // only be read beforehand.
        b->preStepVelocity = FromBt(b->native->getLinearVelocity());
        b->preStepAngular = FromBt(b->native->getAngularVelocity());
    }
    // Zero substeps makes Bullet advance once by exactly `dt`, with no time saved up or
    // interpolated on its side.
    world_->stepSimulation(dt, 0, dt);
}

void PhysicsScene::WriteBackPoses() {
    for (auto* b : bodyOrder_) {
        Rigidbody& rb = *b->rb;
        btRigidBody& n = *b->native;
        // The last step's end becomes this step's start. Done before the skip below, so a sleeping
        // or kinematic body ends up with equal poses and nothing to interpolate.
        b->poses.fromPosition = b->poses.toPosition;
        b->poses.fromRotation = b->poses.toRotation;
        if (rb.isKinematic || !n.isActive()) continue;
        btVector3 w = n.getAngularVelocity();
        float maxW = std::max(0.0f, rb.maxAngularVelocity);
        // Scales the spin down but keeps its axis: a limit of 7 turns a spin of 14 into 7. This
        // acts from the next step on, as the pose is already worked out.
        if (w.length() > maxW) n.setAngularVelocity(w.normalized() * maxW);
        Quat r = FromBt(n.getWorldTransform().getRotation());
        // The reverse of BodyPose: from the centre of mass back to the object's origin.
        Vec3 p = FromBt(n.getWorldTransform().getOrigin()) - r * rb.appliedCenterOfMass();
        rb.transform().SetPositionAndRotation(p, r);
        // Without this the next SyncFromTransforms would take the write for a move by the game and
        // teleport the body.
        b->writtenVersion = rb.transform().version();
        b->poses.toPosition = p;
        b->poses.toRotation = r;
    }
}

// Alpha 0 draws the step before and 1 the latest: from x = 2 to x = 3, alpha 0.25 gives 2.25. The
// Bullet bodies are not touched.
void PhysicsScene::ShowInterpolated(float alpha) {
    alpha = Clamp01(alpha);
    for (auto* b : bodyOrder_) {
        Rigidbody& rb = *b->rb;
        if (rb.interpolation == RigidbodyInterpolation::None || rb.isKinematic) continue;
        Transform& t = rb.transform();
        // Moved by the game since the step: that pose is the one to draw.
        if (t.version() != b->writtenVersion) continue;
        BodyEntry::Poses& p = b->poses;
        if (p.fromPosition == p.toPosition && p.fromRotation == p.toRotation) continue;
        t.SetPositionAndRotation(Lerp(p.fromPosition, p.toPosition, alpha),
                                 Quat::Slerp(p.fromRotation, p.toRotation, alpha));
        p.showing = true;
        // shownVersion lets restorePose notice a later move by the game; writtenVersion keeps this
        // write from counting as one.
        p.shownVersion = b->writtenVersion = t.version();
    }
}

void PhysicsScene::RestoreSimulatedPoses() {
    for (auto* b : bodyOrder_) restorePose(*b);
}

void PhysicsScene::restorePose(BodyEntry& b) {
    BodyEntry::Poses& p = b.poses;
    if (!p.showing) return;
    p.showing = false;
    Transform& t = b.rb->transform();
    // writtenVersion is left as it was, so the next SyncFromTransforms sees the difference and
    // moves the body there.
    if (t.version() != p.shownVersion) return;  // moved meanwhile: a teleport
    t.SetPositionAndRotation(p.toPosition, p.toRotation);
    b.writtenVersion = t.version();
}

Bounds PhysicsScene::BoundsOf(const Collider& c) const {
    auto it = colliders_.find(&c);
    // An unknown collider, or one without a shape at present, gives empty bounds at its object's
    // position.
    if (it == colliders_.end() || !it->second->shape) return {c.transform().position(), {}};
    const ColliderEntry& e = *it->second;
    // Taken from the transform and not from Bullet, so it works the same for parts and standalone
    // colliders.
    btTransform pose = ShapePose(c);
    btVector3 lo, hi;
    e.shape->getAabb(pose, lo, hi);
    // Centre and half size: 1 to 5 on an axis gives 3 and 2.
    return {FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

Rigidbody* PhysicsScene::BodyOf(const Collider& c) const {
    auto it = colliders_.find(&c);
    if (it == colliders_.end()) return nullptr;
    // Parts know their body, riders their carrier; a static collider has neither and gives null.
    BodyEntry* b = it->second->body ? it->second->body : it->second->carrier;
    return b ? b->rb : nullptr;
}

}  // namespace engine
