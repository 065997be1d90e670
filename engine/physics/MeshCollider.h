#pragma once
// Level geometry from a triangle mesh: the given mesh, or the object's
// MeshFilter mesh when none is given. On a moving body the convex hull of the
// vertices is used, as concave moving shapes are neither cheap nor stable.
#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    MeshDataPtr sharedMesh;

    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale, bool forDynamicBody) const override;

private:
    MeshDataPtr meshToUse() const;
};

}  // namespace engine
