/*
 * Declares a class of static functions that holds no state: each call finds the PhysicsWorld
 * through world() and hands its arguments on. The casts and the overlap share the same tail of
 * layer mask and trigger handling, with triggers left out unless the caller asks for them.
 */
#pragma once
// Queries and settings of the current world's physics, the way game code
// reads them: Physics::Raycast(...), Physics::setGravity(...). Without a
// PhysicsWorld in the world every cast misses and settings read as defaults.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Only a pointer is handed out here, so a forward declaration is enough; code that calls through
// it includes PhysicsWorld.h itself.
class PhysicsWorld;

class Physics {
public:
    // Null when there is no world or it has no PhysicsWorld, so test it before use.
    static PhysicsWorld* world();

    static Vec3 gravity();
    static void setGravity(Vec3 g);

    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e9f,
                        int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e9f,
                        int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> RaycastAll(
        Vec3 origin, Vec3 direction, float maxDistance = 1e9f,
        int layerMask = Layers::kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = 1e9f, int layerMask = Layers::kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Unlike the casts, this looks at all layers by default.
    static std::vector<Collider*> OverlapSphere(
        Vec3 center, float radius, int layerMask = Layers::kAll,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Passing false for `ignore` lifts an earlier ignore.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
};

}  // namespace engine
