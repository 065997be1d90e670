#pragma once
// The parts the garage fits to a car: rim models (on the outer face of each
// wheel, built for a wheel of radius 1 facing +X) and spoiler models (on the
// car's "SPOILER" mount, built for a body 1.8 m wide). Each model is built
// once and shared by every car that shows it.
#include "engine/core/MeshData.h"

namespace content {

inline constexpr int kRimModelCount = 6;
// Model 0 is no spoiler at all.
inline constexpr int kSpoilerModelCount = 7;
// The body width the spoiler models are built for; the mount scales them to the car.
inline constexpr float kSpoilerModelWidth = 1.8f;

// The name the garage shows for a model; "" outside the range.
const char* RimModelName(int model);
const char* SpoilerModelName(int model);

// The shared mesh of a model; null outside the range.
engine::MeshDataPtr RimMesh(int model);
engine::MeshDataPtr SpoilerMesh(int model);

}  // namespace content
