#pragma once
// Small value types shared by the physics components and queries.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// How AddForce and friends read their vector.
enum class ForceMode {
    Force,           // newtons, over the physics step
    Impulse,         // newton-seconds, at once
    Acceleration,    // m/s^2 whatever the mass, over the step
    VelocityChange,  // m/s whatever the mass, at once
};

// Axes a body may not move or turn along (world axes), as bit flags.
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Whether casts and overlaps report trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

namespace Layers {
constexpr int kCount = 32;
constexpr int kAll = ~0;
constexpr int kIgnoreRaycast = 2;
// Every layer but "Ignore Raycast": what casts see unless told otherwise.
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);
}  // namespace Layers

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half sizes
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y &&
               p.z <= hi.z;
    }
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // points toward the object receiving the call
    float separation = 0;
};

// What OnCollisionEnter/Stay/Exit receive: the other side of the contact.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> gameObject;
    // Velocity of the other side relative to the receiver, taken before the step.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
    Transform* transform() const;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    // Where on a mesh the ray landed, when it hit the triangles of a MeshCollider (static
    // geometry or a raycastOnly collider): the triangle's number over the mesh's submeshes
    // in order, the point's weights for the triangle's three corners, and the texture
    // coordinate there ((0, 0) for a mesh without any). Else triangleIndex is -1.
    int triangleIndex = -1;
    Vec3 barycentricCoordinate;
    Vec2 textureCoord;
    Transform* transform() const;
};

}  // namespace engine
