#pragma once
// Internal to engine/physics: the triangle mesh shape of static boxes and mesh
// colliders. It keeps its vertex data alive with it, carries the edge
// information that stops bodies sliding over it from catching on the seams
// between its triangles, and, when made from a mesh, remembers which triangle
// of that mesh each of its own is, so a ray hit can say where on the mesh it
// landed.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MeshData.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class MeshShape : public btBvhTriangleMeshShape {
public:
    // What the shape was made from: the mesh (at `scale`), and for each of the shape's
    // triangles the number of the mesh triangle it is (triangles with bad indices are left out).
    struct Source {
        MeshDataPtr mesh;
        std::uint32_t meshVersion = 0;
        Vec3 scale{1, 1, 1};
        std::vector<std::uint32_t> triangleOf;
    };

    explicit MeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : MeshShape(std::move(triangles), Source{}) {}
    MeshShape(std::unique_ptr<btTriangleMesh> triangles, Source source)
        : btBvhTriangleMeshShape(triangles.get(), true),
          triangles_(std::move(triangles)),
          source_(std::move(source)) {
        btGenerateInternalEdgeInfo(this, &edges_);
    }

    // Fills the hit's triangle, corner weights and texture coordinate for a ray that met
    // shape triangle `shapeTriangle` at `localPoint` (in the shape's space). False, leaving
    // the hit alone, for a shape not made from a mesh or a mesh changed since.
    bool DescribeHit(int shapeTriangle, Vec3 localPoint, RaycastHit& hit) const;

private:
    std::unique_ptr<btTriangleMesh> triangles_;
    btTriangleInfoMap edges_;
    Source source_;
};

}  // namespace engine
