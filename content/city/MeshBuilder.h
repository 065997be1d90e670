#pragma once
// Flat-shaded, vertex-coloured triangles for the city's procedural meshes.
// Faces wind clockwise seen from their front, like every engine mesh.
#include <vector>

#include "engine/core/MeshData.h"

namespace city {

class MeshBuilder {
public:
    MeshBuilder() : mesh_(std::make_shared<engine::MeshData>()) {}

    // A quad a-b-c-d (a loop of corners); wound so it faces along `front`.
    void Quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec3 front,
              engine::Color color);
    void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 front,
                  engine::Color color);
    // An upward face over x0..x1, z0..z1 at height y.
    void Flat(float x0, float z0, float x1, float z1, float y, engine::Color color);
    // An upright box turned by yaw degrees; the bottom is left out unless asked for.
    void Box(engine::Vec3 center, engine::Vec3 size, float yaw, engine::Color color,
             bool withBottom = false);
    // An upright prism over a convex outline (x, z pairs about `base`), from base.y up by height;
    // top shrunk by `taper` (1 = straight sides, 0 = a point).
    void Prism(engine::Vec3 base, const std::vector<engine::Vec2>& outline, float height,
               engine::Color side, engine::Color top, float taper = 1);
    // A regular n-sided column standing on base.
    void Cylinder(engine::Vec3 base, float radius, float height, int sides, engine::Color side,
                  engine::Color top, float taper = 1);
    // A gable roof over a w x d footprint (ridge along the yaw's forward), eaves at base.y.
    void Gable(engine::Vec3 base, float width, float depth, float rise, float yaw,
               engine::Color roof, engine::Color gable);
    // A triangle fan disc facing up.
    void Disc(engine::Vec3 centre, float radius, int sides, engine::Color color);
    // Smooth-shaded triangles over shared vertices (terrain).
    std::uint32_t SharedVertex(engine::Vec3 p, engine::Vec3 n, engine::Color c);
    void SharedTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    engine::MeshDataPtr Finish() { return std::move(mesh_); }
    bool empty() const { return mesh_->positions.empty(); }
    std::size_t vertexCount() const { return mesh_->positions.size(); }

private:
    void Vertex(engine::Vec3 p, engine::Vec3 n, engine::Color c);
    engine::MeshDataPtr mesh_;
};

engine::Color Darker(engine::Color c, float k);

}  // namespace city
