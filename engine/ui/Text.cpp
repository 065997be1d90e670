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
    const std::u32string glyphs = DecodeUtf8(text);
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The letters drawn in the rim colour eight times round their place, then on top.
        TextStyle rim = style;
        rim.color = outlineColor;
        rim.color.a *= alpha * color.a;
        float d = std::max(1.0f, std::round(outlineWidth * scale));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    LayoutText(FontAtlas::Shared(), glyphs, rim,
                               {r.x + dx * d, r.y + dy * d, r.width, r.height}, &batch);
    }
    style.color = color;
    style.color.a *= alpha;
    LayoutText(FontAtlas::Shared(), glyphs, style, {r.x, r.y, r.width, r.height}, &batch);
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
