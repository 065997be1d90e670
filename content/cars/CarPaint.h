#pragma once
// The factory body texture of a car: its paint, and its stripes where it has
// them, laid out on the body's texture regions (content/cars/CarBodyMesh.h).
// The same spec always gives the same texture object, so the "scar" + car
// resource is the very texture the car wears until it is painted.
#include "content/cars/CarSpec.h"
#include "engine/render/Texture2D.h"

namespace content {

inline constexpr int kFactoryTextureSize = 128;

engine::Texture2DPtr FactoryBodyTexture(const CarSpec& spec);

}  // namespace content
