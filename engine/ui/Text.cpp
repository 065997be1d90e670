#include "engine/ui/Text.h"

#include <cmath>

namespace engine::ui {

void Text::Paint(DynamicBatch& batch, const UiRect& r, float scale, float alpha) {
    if (text.empty()) return;
    TextStyle style;
    style.font = fontStyle;
    style.pixelSize = std::max(1, int(std::lround(fontSize * scale)));
    style.alignment = alignment;
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.color = color;
    style.color.a *= alpha;
    LayoutText(FontAtlas::Shared(), DecodeUtf8(text), style, {r.x, r.y, r.width, r.height}, &batch);
}

Vec2 Text::preferredSize(float wrapWidth) const {
    TextStyle style;
    style.font = fontStyle;
    style.pixelSize = fontSize;
    style.wrap = wrapWidth > 0;
    style.lineSpacing = lineSpacing;
    return MeasureText(FontAtlas::Shared(), DecodeUtf8(text), style, wrapWidth);
}

}  // namespace engine::ui
