#pragma once
// Procedural meshes in the usual sizes: a unit cube, a sphere and a cylinder of
// diameter 1 (the cylinder 2 high), a 10 x 10 ground plane facing up, and a
// unit quad in the XY plane facing -Z (towards a camera looking down +Z).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MeshData.h"
#include "engine/render/Material.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Cylinder, Plane, Quad };

namespace primitives {
MeshDataPtr Cube();
MeshDataPtr Sphere(int segments = 24, int rings = 16);
MeshDataPtr Cylinder(int segments = 24);
MeshDataPtr Plane(int subdivisions = 10);
MeshDataPtr Quad();
MeshDataPtr Make(PrimitiveType type);
// Sets every vertex colour of the mesh.
void Paint(MeshData& mesh, Color c);
}  // namespace primitives

// An object with a MeshFilter of the primitive and a MeshRenderer with one material.
GameObject* CreatePrimitive(PrimitiveType type, std::string name = {},
                            MaterialPtr material = nullptr, Transform* parent = nullptr);
// A part of a model made in code: the primitive in one colour under `parent`, at a
// local position, scale and rotation.
GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform& parent,
                            Vec3 localPosition, Vec3 localScale, Color color,
                            Quat localRotation = {});

}  // namespace engine
