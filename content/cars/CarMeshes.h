#pragma once
// The meshes of a car besides its body (content/cars/CarBodyMesh.h) and the
// garage's parts (content/cars/CarParts.h): tyres,
// and the shared copies every car of one look
// draws with, so the renderer draws all bodies (and all wheels) of a kind in
// one instanced draw. Nothing writes into a shared mesh after it is built.
#include "content/cars/CarBodyMesh.h"
#include "content/cars/CarSpec.h"
#include "engine/core/MeshData.h"

namespace content {

// A tyre: tread and sidewalls round the X axis, the rim's seat left open.
engine::MeshDataPtr BuildTyreMesh(float radius, float width, BodyDetail detail);

engine::MeshDataPtr SharedBodyMesh(const CarSpec& spec, BodyDetail detail = BodyDetail::Full);
engine::MeshDataPtr SharedTyreMesh(float radius, float width,
                                   BodyDetail detail = BodyDetail::Full);

// Appends an axis-aligned box to a submesh of `mesh` (for the parts' models).
void AddBox(engine::MeshData& mesh, engine::Vec3 center, engine::Vec3 size, engine::Color color,
            int submesh);

}  // namespace content
