#pragma once
// Internal to engine/physics: ray, sphere and overlap queries on the scene.
#include <LinearMath/btVector3.h>

#include <vector>

#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;

namespace engine {

struct ColliderEntry;

class PhysicsScene;

struct RayQuery {
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    int layerMask;
    QueryTriggerInteraction triggers;
    const Rigidbody* ignoreBody;
};

bool ClosestRayHit(PhysicsScene& scene, const RayQuery& q, RaycastHit* hit);
// What lies under one car, gathered once a step so each of its wheels' rays
// tests a few triangles instead of walking every mesh's tree again.
struct NearbyObjects {
    struct Triangle {
        btVector3 a, b, c;  // world space
        ColliderEntry* collider;
    };
    std::vector<Triangle> triangles;          // of static meshes
    std::vector<btCollisionObject*> objects;  // everything else, cast as usual
};
// Gathers what meets the box, except `ignoreBody`'s own colliders.
void GatherNearby(PhysicsScene& scene, Vec3 lo, Vec3 hi, const Rigidbody* ignoreBody,
                  NearbyObjects& out);
// ClosestRayHit among what was gathered; the ray must stay inside the gathering box.
bool ClosestRayHitAmong(const NearbyObjects& nearby, const RayQuery& q, RaycastHit* hit);
std::vector<RaycastHit> AllRayHits(PhysicsScene& scene, const RayQuery& q);
bool ClosestSphereHit(PhysicsScene& scene, const RayQuery& q, float radius, RaycastHit* hit);
std::vector<Collider*> CollidersInSphere(PhysicsScene& scene, Vec3 center, float radius,
                                         int layerMask, QueryTriggerInteraction triggers);

}  // namespace engine
