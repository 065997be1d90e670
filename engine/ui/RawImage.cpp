/*
 * Draws a texture as one tinted quad, turning uvRect's offset and size into two opposite texture
 * corners; when the combined alpha is zero or less it leaves the batch untouched.
 */
#include "engine/ui/RawImage.h"

namespace engine::ui {

void RawImage::Paint(DynamicBatch& batch, const UiRect& r, float, float alpha) {
    Color tint = color;
    tint.a *= alpha;
    if (tint.a <= 0) return;
    Color32 c = ToColor32(tint);
    float u0 = uvRect[0], v0 = uvRect[1], u1 = uvRect[0] + uvRect[2], v1 = uvRect[1] + uvRect[3];
    batch.SetTexture(texture.get());
    batch.AddQuad({{r.x, r.y, 0}, {u0, v0}, c}, {{r.x + r.width, r.y, 0}, {u1, v0}, c},
                  {{r.x + r.width, r.y + r.height, 0}, {u1, v1}, c},
                  {{r.x, r.y + r.height, 0}, {u0, v1}, c});
}

}  // namespace engine::ui
