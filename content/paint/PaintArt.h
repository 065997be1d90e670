#pragma once
// What the garage's painter paints with, made in code: the round brush and its
// resource "TexturePainter-Instances/BrushEntity", the cursors, and forty
// decals (racing numbers, stars, hearts, rings, bolts, flames, stripes, flags,
// shapes and the game's logo) with the preview size of each.
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/menus/TexturePainter.h"

namespace content {

// A brush mark of size 1 is this wide on the canvas (canvas units; the canvas is 1 across).
inline constexpr float kBrushWidth = 0.035f;
// A decal of size 1 is this wide.
inline constexpr float kDecalWidth = 0.16f;

engine::SpritePtr BrushSprite();
engine::SpritePtr BrushCursorSprite();
std::vector<PaintDecal> PaintDecals();
// The preview scale of each decal on the tool panel.
std::vector<float> DecalPreviewSizes();
// The brush mark resource, once per world.
void RegisterPaintResources(engine::World& world);

}  // namespace content
