/*
 * Answers ray, sphere-sweep and overlap queries by running Bullet's tests with callbacks that
 * filter and convert the results. Filtering has two stages: whole objects are dropped before the
 * exact shape test, then each hit is resolved to a collider and checked for layer and trigger. For
 * wheels, GatherNearby collects what lies in a box once, and ClosestRayHitAmong then tests several
 * rays against that list without going back to the broadphase. The list holds raw pointers and
 * world-space triangles, so it is valid only while the scene stays as it was gathered.
 */
#include "engine/physics/QueryCallbacks.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshShape.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Casts reach this far at most, so "infinite" rays keep float precision.
constexpr float kLongestCast = 20000.0f;

// The filter shared by the queries. skipsObject judges a whole Bullet object, while accepts judges
// one collider, since the parts of a compound can differ in layer and trigger flag.
struct Rules {
    int layerMask;
    QueryTriggerInteraction triggers;
    const Rigidbody* ignoreBody;
    // Ray casts see ray-only shapes; sweeps, overlaps and wheels never do.
    bool rays = false;

    bool skipsObject(const btCollisionObject* o) const {
        const ObjectInfo* info = PhysicsScene::InfoOf(o);
        // An object without engine book-keeping has no collider to report.
        if (!info) return true;
        if (!rays && info->raycastOnly()) return true;
        BodyEntry* owner = info->owner();
        if (owner && !owner->rb->detectCollisions) return true;
        return ignoreBody && owner && owner->rb == ignoreBody;
    }
    // A null entry, from a hit that resolves to no collider, is refused. The layer is clamped to
    // 0..31 to keep the shift valid: layer 3 tests bit 8 of the mask.
    bool accepts(const ColliderEntry* e) const {
        if (!e) return false;
        if (e->collider->isTrigger && triggers == QueryTriggerInteraction::Ignore) return false;
        int layer = std::clamp(e->collider->gameObject().layer(), 0, Layers::kCount - 1);
        return (layerMask & (1 << layer)) != 0;
    }
};

// For a body's compound shape Bullet puts the child's index in m_triangleIndex. A standalone
// object gives -1, as its index would name a mesh triangle and not a child.
int ChildIndex(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    const ObjectInfo* oi = PhysicsScene::InfoOf(o);
    if (!oi || !oi->body || !info) return -1;
    return info->m_triangleIndex;
}

RaycastHit MakeHit(ColliderEntry* e, Vec3 point, Vec3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal.normalized();
    h.distance = distance;
    h.collider = e->collider;
    h.rigidbody = e->collider->attachedRigidbody();
    return h;
}

// Collects ray hits in one of two modes: nearest only, where each accepted hit shortens the ray,
// or all, where the ray keeps its full length.
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const RayQuery& q, Vec3 to, bool all)
        : rules_{q.layerMask, q.triggers, q.ignoreBody, true}, from_(q.origin), to_(to), all_(all) {
        // The default sub-simplex cast is off by centimetres on large boxes (roads, ground).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !rules_.skipsObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderEntry* e = PhysicsScene::Resolve(
            r.m_collisionObject, ChildIndex(r.m_collisionObject, r.m_localShapeInfo));
        // Returning the unchanged fraction leaves the ray as long as it was, so a refused collider
        // doesn't hide what lies behind it.
        if (!rules_.accepts(e)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        Vec3 point = Lerp(from_, to_, float(r.m_hitFraction));
        RaycastHit h = MakeHit(e, point, FromBt(n), Distance(from_, point));
        // A standalone mesh tells which of its triangles the ray met (for a body's compound the
        // index is the child's, not a triangle's).
        const ObjectInfo* info = PhysicsScene::InfoOf(r.m_collisionObject);
        if (info && info->single && r.m_localShapeInfo)
            if (auto* mesh =
                    dynamic_cast<const MeshShape*>(r.m_collisionObject->getCollisionShape()))
                mesh->DescribeHit(
                    r.m_localShapeInfo->m_triangleIndex,
                    FromBt(r.m_collisionObject->getWorldTransform().inverse() * ToBt(point)), h);
        m_collisionObject = r.m_collisionObject;
        hits.push_back(h);
        // Leaving the closest fraction untouched lets Bullet go on to report farther hits too.
        if (all_) return m_closestHitFraction;
        // From here Bullet looks only for nearer hits: after one at 0.25 of the ray, one at 0.6 is
        // not reported. The last entry in hits is therefore the nearest.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    std::vector<RaycastHit> hits;

private:
    Rules rules_;
    Vec3 from_, to_;
    bool all_;
};

// Keeps the nearest hit of a moving sphere. Each accepted hit overwrites the one before, which is
// right because the stored fraction makes Bullet report only nearer ones.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const RayQuery& q, float length)
        : rules_{q.layerMask, q.triggers, nullptr}, length_(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !rules_.skipsObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        ColliderEntry* e = PhysicsScene::Resolve(
            r.m_hitCollisionObject, ChildIndex(r.m_hitCollisionObject, r.m_localShapeInfo));
        if (!rules_.accepts(e)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // The distance is how far the sphere's centre travels, not the distance to the contact
        // point: a fraction of 0.25 over a 40 m cast gives 10. The hit point is already in world
        // space, despite the field's name.
        hit = MakeHit(e, FromBt(r.m_hitPointLocal), FromBt(n), float(r.m_hitFraction) * length_);
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    RaycastHit hit;
    bool found = false;

private:
    Rules rules_;
    float length_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject* probe, int mask, QueryTriggerInteraction t)
        : probe_(probe), rules_{mask, t, nullptr} {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !rules_.skipsObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // A positive distance means the shapes are near but still apart, which is no overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe on either side, so the other object and its child index must
        // be taken from the same side.
        bool probeFirst = w0->getCollisionObject() == probe_;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderEntry* e = PhysicsScene::Resolve(other, probeFirst ? i1 : i0);
        // One collider can yield several contact points; the set lets it into the result once.
        if (rules_.accepts(e) && seen_.insert(e->collider).second) found.push_back(e->collider);
        return 0;
    }

    std::vector<Collider*> found;

private:
    const btCollisionObject* probe_;
    Rules rules_;
    std::set<const Collider*> seen_;
};

// Limits the cast to 0..kLongestCast and returns its end point: an infinite maxDistance gives
// 20000, a negative one 0. Callers must reject a zero length or zero direction before using the
// end point.
Vec3 CastEnd(const RayQuery& q, float& length) {
    length = std::min(std::max(q.maxDistance, 0.0f), kLongestCast);
    return q.origin + q.direction.normalized() * length;
}

}  // namespace

bool ClosestRayHit(PhysicsScene& scene, const RayQuery& q, RaycastHit* hit) {
    float length;
    Vec3 to = CastEnd(q, length);
    if (length <= 0 || q.direction.sqrLength() == 0) return false;
    RayCallback cb(q, to, false);
    scene.world().rayTest(ToBt(q.origin), ToBt(to), cb);
    if (cb.hits.empty()) return false;
    if (hit) *hit = cb.hits.back();
    return true;
}

// Fills the list with what meets the box: triangles for standalone meshes, whole objects for the
// rest. Old contents are dropped first.
void GatherNearby(PhysicsScene& scene, Vec3 lo, Vec3 hi, const Rigidbody* ignoreBody,
                  NearbyObjects& out) {
    out.triangles.clear();
    out.objects.clear();
    struct Triangles : btTriangleCallback {
        NearbyObjects* out = nullptr;
        const btTransform* pose = nullptr;
        ColliderEntry* collider = nullptr;
        void processTriangle(btVector3* t, int, int) override {
            // Stored in world space, so that a ray needs no transform for each mesh it tests.
            out->triangles.push_back({*pose * t[0], *pose * t[1], *pose * t[2], collider});
        }
    };
    struct Gather : btBroadphaseAabbCallback {
        NearbyObjects* out = nullptr;
        Rules rules{};
        btVector3 lo, hi;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (rules.skipsObject(o)) return true;
            const ObjectInfo* info = PhysicsScene::InfoOf(o);
            auto* mesh = dynamic_cast<btBvhTriangleMeshShape*>(o->getCollisionShape());
            // Compounds and simple shapes stay whole and are left to Bullet's own ray test.
            // Returning true carries on with the next object.
            if (!mesh || !info || !info->single) {
                out->objects.push_back(o);
                return true;
            }
            // The box in the mesh's own space, and every triangle that meets it.
            btTransform toLocal = o->getWorldTransform().inverse();
            btVector3 localLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            btVector3 localHi = -localLo;
            // The bits of i pick a corner: 5 is binary 101, so high x, low y, high z. Under a
            // rotated mesh the local box around all eight corners is larger than the original, so
            // it may bring in extra triangles but misses none.
            for (int i = 0; i < 8; ++i) {
                btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                                 (i & 4) ? hi.z() : lo.z());
                btVector3 local = toLocal * corner;
                localLo.setMin(local);
                localHi.setMax(local);
            }
            Triangles triangles;
            triangles.out = out;
            triangles.pose = &o->getWorldTransform();
            triangles.collider = info->single;
            mesh->processAllTriangles(&triangles, localLo, localHi);
            return true;
        }
    } gather;
    gather.out = &out;
    // Only skipsObject runs while gathering, so layers and triggers are left open here and decided
    // by each ray's own query.
    gather.rules = {Layers::kAll, QueryTriggerInteraction::Collide, ignoreBody};
    gather.lo = ToBt(lo);
    gather.hi = ToBt(hi);
    scene.world().getBroadphase()->aabbTest(gather.lo, gather.hi, gather);
}

// Tests the gathered whole objects first, then the triangles, which win only when strictly nearer.
// The ignored body's triangles are not checked again here, so the list must have been gathered
// with the same ignoreBody.
bool ClosestRayHitAmong(const NearbyObjects& nearby, const RayQuery& q, RaycastHit* hit) {
    float length;
    Vec3 to = CastEnd(q, length);
    if (length <= 0 || q.direction.sqrLength() == 0) return false;
    RayCallback cb(q, to, false);
    btVector3 from = ToBt(q.origin), end = ToBt(to);
    btVector3 lo = from, hi = from;
    lo.setMin(end);
    hi.setMax(end);
    btTransform fromPose(btQuaternion::getIdentity(), from),
        toPose(btQuaternion::getIdentity(), end);
    for (btCollisionObject* o : nearby.objects) {
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // A cheap box test that spares the exact one. An object without a proxy is not in the
        // broadphase and is passed over.
        if (!proxy || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        if (!cb.needsCollision(proxy)) continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(),
                                        o->getWorldTransform(), cb);
    }
    // The meshes' triangles: either face counts, as in a mesh cast; the normal faces the ray.
    Rules rules{q.layerMask, q.triggers, q.ignoreBody};
    // Not normalized, so the fraction found below runs from 0 at the origin to 1 at the end, on
    // the same scale as Bullet's.
    btVector3 ray = end - from;
    const NearbyObjects::Triangle* best = nullptr;
    float bestFraction = cb.hits.empty() ? 1.0f : float(cb.m_closestHitFraction);
    btVector3 bestNormal;
    // Solves for the weights u and v of b and c and the fraction along the ray. With a (-1,0,-1),
    // b (1,0,-1), c (0,0,1) and a ray from (0,1,0) to (0,-1,0), det is -8, u 0.25, v 0.5 and the
    // fraction 0.5, which is the point (0,0,0).
    for (const NearbyObjects::Triangle& t : nearby.triangles) {
        btVector3 e1 = t.b - t.a, e2 = t.c - t.a;
        btVector3 p = ray.cross(e2);
        btScalar det = e1.dot(p);
        // The ray runs almost parallel to the triangle, or the triangle has no area; dividing by
        // det would give useless numbers.
        if (std::fabs(det) < 1e-9f) continue;
        btVector3 s = from - t.a;
        btScalar u = s.dot(p) / det;
        if (u < 0 || u > 1) continue;
        btVector3 qv = s.cross(e1);
        btScalar v = ray.dot(qv) / det;
        if (v < 0 || u + v > 1) continue;
        btScalar fraction = e2.dot(qv) / det;
        if (fraction < 0 || fraction >= bestFraction || !rules.accepts(t.collider)) continue;
        best = &t;
        bestFraction = float(fraction);
        bestNormal = e1.cross(e2);
    }
    if (best) {
        // The corner order may give a normal along the ray. In the example above it is (0,-4,0)
        // and the ray (0,-2,0), so it turns to (0,4,0).
        if (bestNormal.dot(ray) > 0) bestNormal = -bestNormal;
        Vec3 point = Lerp(q.origin, to, bestFraction);
        RaycastHit h =
            MakeHit(best->collider, point, FromBt(bestNormal), Distance(q.origin, point));
        if (hit) *hit = h;
        return true;
    }
    if (cb.hits.empty()) return false;
    if (hit) *hit = cb.hits.back();
    return true;
}

// Gathers hits at full ray length, sorts them by distance and keeps the first of each collider.
// Hits on A at 3, B at 5 and A at 7 come back as A at 3 and B at 5.
std::vector<RaycastHit> AllRayHits(PhysicsScene& scene, const RayQuery& q) {
    float length;
    Vec3 to = CastEnd(q, length);
    if (length <= 0 || q.direction.sqrLength() == 0) return {};
    RayCallback cb(q, to, true);
    scene.world().rayTest(ToBt(q.origin), ToBt(to), cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // One hit per collider, where the ray enters it (a mesh reports every face it crosses).
    std::vector<RaycastHit> out;
    // Works only after the sort: the first hit seen for a collider is then its nearest.
    std::set<const Collider*> seen;
    for (auto& h : cb.hits)
        if (seen.insert(h.collider.get()).second) out.push_back(h);
    return out;
}

bool ClosestSphereHit(PhysicsScene& scene, const RayQuery& q, float radius, RaycastHit* hit) {
    float length;
    Vec3 to = CastEnd(q, length);
    // A sphere without a positive radius hits nothing; use a ray for that.
    if (length <= 0 || q.direction.sqrLength() == 0 || radius <= 0) return false;
    btSphereShape sphere(radius);
    SweepCallback cb(q, length);
    btTransform from(btQuaternion::getIdentity(), ToBt(q.origin));
    btTransform end(btQuaternion::getIdentity(), ToBt(to));
    scene.world().convexSweepTest(&sphere, from, end, cb);
    if (!cb.found) return false;
    if (hit) *hit = cb.hit;
    return true;
}

// Tests a temporary object that is never added to the world, so it disturbs no pairs or contacts.
// The result is in the order Bullet reports the contacts, not sorted by distance.
std::vector<Collider*> CollidersInSphere(PhysicsScene& scene, Vec3 center, float radius,
                                         int layerMask, QueryTriggerInteraction triggers) {
    if (radius <= 0) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&probe, layerMask, triggers);
    scene.world().contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
