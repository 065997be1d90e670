#pragma once
// A texture shown as it is (no sprite, no atlas), tinted; uvRect picks the part shown.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    TexturePtr texture;
    // x, y, width, height in texture coordinates (0..1).
    float uvRect[4] = {0, 0, 1, 1};

    void Paint(DynamicBatch& batch, const UiRect& rect, float scale, float alpha) override;
};

}  // namespace engine::ui
