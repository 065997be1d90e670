#pragma once
// The meshes of a car besides its body (content/cars/CarBodyMesh.h): tyres,
// rims and the default spoiler, and the shared copies every car of one look
// draws with, so the renderer draws all bodies (and all wheels) of a kind in
// one instanced draw. Nothing writes into a shared mesh after it is built.
#include "content/cars/CarBodyMesh.h"
#include "content/cars/CarSpec.h"
#include "engine/core/MeshData.h"

namespace content {

// A tyre: tread and sidewalls round the X axis, the rim's seat left open.
engine::MeshDataPtr BuildTyreMesh(float radius, float width, BodyDetail detail);
// A five-spoke rim facing +X (the outside of a right-hand wheel), filling the tyre's seat.
engine::MeshDataPtr BuildRimMesh(float radius, float width);
// A rear wing on two stands, its stands' feet at the mount's origin.
engine::MeshDataPtr BuildSpoilerMesh(float bodyWidth);

engine::MeshDataPtr SharedBodyMesh(const CarSpec& spec, BodyDetail detail = BodyDetail::Full);
engine::MeshDataPtr SharedTyreMesh(float radius, float width,
                                   BodyDetail detail = BodyDetail::Full);
engine::MeshDataPtr SharedRimMesh(float radius, float width);
engine::MeshDataPtr SharedSpoilerMesh(float bodyWidth);

}  // namespace content
