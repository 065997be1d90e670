#pragma once
// Level geometry from a triangle mesh: the given mesh, or the object's
// MeshFilter mesh when none is given. On a moving body the convex hull of the
// vertices is used, as concave moving shapes are neither cheap nor stable.
// A ray that lands on the triangles themselves (static geometry, or a
// raycastOnly collider) reports the triangle and its texture coordinate.
#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    MeshDataPtr sharedMesh;
    // Seen by ray casts alone (Physics::Raycast and RaycastAll, which report the triangle
    // hit): it pushes nothing, raises no trigger or collision calls, is not a part of its
    // body and stays out of sphere casts, overlaps and wheels. So it stays the exact mesh
    // on a moving body at no cost to the simulation: a surface for tools that ask where a
    // ray lands on it (painting), beside the body's own colliders. Set before it is enabled.
    bool raycastOnly = false;

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forDynamicBody) const override;
    bool RaycastOnly() const override { return raycastOnly; }

private:
    MeshDataPtr meshToUse() const;
};

}  // namespace engine
