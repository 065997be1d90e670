#pragma once
// A tinted sprite (or a plain rectangle without one). Filled images show only
// fillAmount (0..1) of themselves, swept clockwise from the top (radial) or
// from the left (horizontal).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Radial360, Horizontal, Vertical };

class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    void Paint(DynamicBatch& batch, const UiRect& rect, float scale, float alpha) override;

private:
    void paintRadial(DynamicBatch& batch, const UiRect& r, Color32 c, Vec2 uv0, Vec2 uv1);
};

}  // namespace engine::ui
