/*
 * Passes static physics calls on to the PhysicsWorld system of the current world, which is looked
 * up afresh on every call so that nothing is cached here. With no world or no such system, setters
 * do nothing and queries give a fixed answer: false, an empty list or the default gravity. The two
 * Raycast overloads end in the same PhysicsWorld call, which takes the hit as a pointer that may
 * be null.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld* Physics::world() {
    // exists() is tested first so that current() is not asked for a world that is not there.
    return World::exists() ? World::current().GetSystem<PhysicsWorld>() : nullptr;
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = world();
    // The fallback equals the gravity a new PhysicsScene starts with.
    return w ? w->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 g) {
    // Without a PhysicsWorld the value is dropped, not kept for a later one.
    if (PhysicsWorld* w = world()) w->setGravity(g);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    // With no PhysicsWorld `hit` stays untouched, so read it only after a true result.
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    if (!w) return {};
    return w->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = world();
    if (!w) return {};
    return w->OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = world()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = world();
    // False without a PhysicsWorld, the same answer as for layers that do collide.
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* w = world()) w->IgnoreCollision(a, b, ignore);
}

}  // namespace engine
