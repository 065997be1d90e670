#pragma once
// Low-poly car meshes built in code, with vertex colours.
#include "content/cars/CarSpec.h"
#include "engine/core/MeshData.h"

namespace content {

// The painted body (submesh 0, the material slot that takes the body texture)
// and the glass and trim (submesh 1), around the car's origin at wheel-centre height.
engine::MeshDataPtr BuildBodyMesh(const CarSpec& spec);
// A wheel: a tyre cylinder along X with a lighter rim face on each side.
engine::MeshDataPtr BuildWheelMesh(float radius, float width);

// The same meshes, built once per look and shared by every car that has it, so
// the renderer draws all wheels (and all bodies) of a kind in one instanced
// draw. Nothing writes into them after they are built.
engine::MeshDataPtr SharedBodyMesh(const CarSpec& spec);
engine::MeshDataPtr SharedWheelMesh(float radius, float width);

// Appends an axis-aligned box to a submesh of `mesh`.
void AddBox(engine::MeshData& mesh, engine::Vec3 center, engine::Vec3 size, engine::Color color,
            int submesh);

}  // namespace content
