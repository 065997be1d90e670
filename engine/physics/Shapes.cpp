// The Bullet shapes of the collider kinds.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/MeshShape.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(Vec3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

}  // namespace

// Static boxes become twelve triangles: Bullet's ray test against convex
// shapes is a GJK cast that misses or lands centimetres off on large boxes
// (roads, ground, buildings), which wheels and cameras cannot live with.
static std::unique_ptr<btCollisionShape> TriangleBox(Vec3 half) {
    auto tris = std::make_unique<btTriangleMesh>();
    // Turns a corner given in signs of -1 and 1 into a point of the box.
    auto P = [&](float x, float y, float z) {
        return btVector3(x * half.x, y * half.y, z * half.z);
    };
    // Each face lists its corners counter-clockwise as seen from outside, so the triangle normals
    // point outward. Keep that order when editing.
    const float faces[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    };
    for (auto& f : faces) {
        btVector3 c[4];
        for (int i = 0; i < 4; ++i) c[i] = P(f[i][0], f[i][1], f[i][2]);
        // Both triangles share the diagonal from c[0] to c[2] and keep the face's winding.
        tris->addTriangle(c[0], c[1], c[2]);
        tris->addTriangle(c[0], c[2], c[3]);
    }
    return std::make_unique<MeshShape>(std::move(tris));
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vec3 scale, bool forDynamicBody) const {
    // Mirroring scales are negative, hence the absolute values: a size of 2 under a scale of -3
    // gives a half extent of 3.
    Vec3 half = Scale(Abs(size), Abs(scale)) * 0.5f;
    const float m = 0.001f;
    // A flat box keeps a little thickness on every axis.
    half = {std::max(half.x, m), std::max(half.y, m), std::max(half.z, m)};
    // Boxes on dynamic bodies and triggers stay solid convex shapes, since a triangle mesh is only
    // a surface with no inside.
    if (!forDynamicBody && !isTrigger) return TriangleBox(half);
    // The margin set below is half the thinnest half extent, capped at 0.04: a half extent of 0.05
    // gives 0.025, and one of 1 gives 0.04.
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // A thin margin keeps small boxes (wheel sensors, kerbs) close to their true size.
    shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vec3 scale, bool) const {
    // A sphere cannot stretch into an ellipsoid, so the largest axis decides: radius 0.5 under
    // scale (1, 2, 1) becomes 1.
    return std::make_unique<btSphereShape>(std::max(0.001f, radius * MaxOf(Abs(scale))));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vec3 scale, bool) const {
    Vec3 s = Abs(scale);
    // Direction 0 runs along x and 2 along z; any other value means y.
    float axisScale = direction == 0 ? s.x : (direction == 2 ? s.z : s.y);
    // The radius follows the larger scale of the two axes across the capsule.
    float r =
        std::max(0.001f, radius * std::max(direction == 0 ? s.y : s.x, direction == 2 ? s.y : s.z));
    // Our height includes the round caps but Bullet's does not. Height 2 with radius 0.5 leaves a
    // cylinder of 1; a height shorter than both caps leaves 0, which is a sphere.
    float cylinder = std::max(0.0f, height * axisScale - 2 * r);
    if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

// An explicitly assigned mesh wins over the one drawn by the object's MeshFilter. The result may
// be null.
MeshDataPtr MeshCollider::meshToUse() const {
    if (sharedMesh) return sharedMesh;
    if (auto* filter = gameObject().GetComponent<MeshFilter>()) return filter->mesh;
    return nullptr;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vec3 scale, bool forDynamicBody) const {
    MeshDataPtr mesh = meshToUse();
    if (!mesh || mesh->positions.empty()) return std::make_unique<btEmptyShape>();
    // A moving body gets the convex hull of the points, so hollows in the mesh are filled in.
    if (forDynamicBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update, which is then done once after the last
        // point instead of for each one.
        for (Vec3 p : mesh->positions) hull->addPoint(bullet::ToBt(Scale(p, scale)), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto tris = std::make_unique<btTriangleMesh>();
    // Remembers which mesh, version and scale the shape was built from, along with a map from
    // built triangles back to the mesh's own.
    MeshShape::Source source{mesh, mesh->version, scale, {}};
    const auto n = static_cast<std::uint32_t>(mesh->positions.size());
    // Counts through all submeshes and also advances past skipped triangles, so it stays the
    // mesh's numbering. If the second of three triangles is skipped, triangleOf holds 0 and 2.
    // Leftover indices that do not fill a triangle at a submesh's end are ignored.
    std::uint32_t triangle = 0;
    for (auto& sub : mesh->submeshes)
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3, ++triangle) {
            // An index beyond the positions would read outside the array.
            if (sub[i] >= n || sub[i + 1] >= n || sub[i + 2] >= n) continue;
            tris->addTriangle(bullet::ToBt(Scale(mesh->positions[sub[i]], scale)),
                              bullet::ToBt(Scale(mesh->positions[sub[i + 1]], scale)),
                              bullet::ToBt(Scale(mesh->positions[sub[i + 2]], scale)));
            // Must be appended exactly once per addTriangle, because its place in the list is the
            // built triangle's index.
            source.triangleOf.push_back(triangle);
        }
    // Reached when the mesh has no complete triangle with valid indices.
    if (tris->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
    return std::make_unique<MeshShape>(std::move(tris), std::move(source));
}

}  // namespace engine
