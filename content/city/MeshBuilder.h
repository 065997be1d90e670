#pragma once
// Flat-shaded, vertex-coloured triangles for the city's procedural meshes.
// Faces wind clockwise seen from their front, like every engine mesh.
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

    engine::MeshDataPtr Finish() { return std::move(mesh_); }
    bool empty() const { return mesh_->positions.empty(); }

private:
    void Vertex(engine::Vec3 p, engine::Vec3 n, engine::Color c);
    engine::MeshDataPtr mesh_;
};

}  // namespace city
