#pragma once
// Internal to engine/physics: ray, sphere and overlap queries on the scene.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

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
std::vector<RaycastHit> AllRayHits(PhysicsScene& scene, const RayQuery& q);
bool ClosestSphereHit(PhysicsScene& scene, const RayQuery& q, float radius, RaycastHit* hit);
std::vector<Collider*> CollidersInSphere(PhysicsScene& scene, Vec3 center, float radius,
                                         int layerMask, QueryTriggerInteraction triggers);

}  // namespace engine
