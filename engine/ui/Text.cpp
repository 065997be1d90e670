/*
 * Draws a label through the shared font atlas. Paint turns canvas units into pixels with the scale
 * and builds a style, then either lays out the glyphs directly, with the optional rim beneath, or
 * hands marked-up text to paintRich. preferredSize measures without a scale, so its answer stays
 * in canvas units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RichText.h"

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
    if (outlineWidth > 0 && outlineColor.a > 0 && !richText) {
        // The letters drawn in the rim colour eight times round their place, then on top.
        TextStyle rim = style;
        rim.color = outlineColor;
        // The rim fades with the letters' own alpha as well as the widget's.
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
    if (richText) {
        paintRich(batch, r, style, alpha);
        return;
    }
    LayoutText(FontAtlas::Shared(), glyphs, style, {r.x, r.y, r.width, r.height}, &batch);
}

void Text::paintRich(DynamicBatch& batch, const UiRect& r, TextStyle style, float alpha) const {
    // One line of runs side by side, placed as a whole by the alignment's column.
    std::vector<RichRun> runs = ParseRichText(text, color, fontStyle == FontStyle::Bold);
    FontAtlas& atlas = FontAtlas::Shared();
    // The anchor's number is read as row times three plus column.
    int column = int(alignment) % 3, row = int(alignment) / 3;
    // Runs are laid out in the left column, since x below already holds the horizontal placement;
    // the row is kept for the vertical one.
    style.alignment = TextAnchor(row * 3);
    style.wrap = false;
    std::vector<float> widths;
    float total = 0;
    // All widths are needed before the first run is drawn, because the starting x depends on their
    // sum.
    for (const RichRun& run : runs) {
        style.font = run.bold ? FontStyle::Bold : FontStyle::Normal;
        widths.push_back(MeasureText(atlas, DecodeUtf8(run.text), style).x);
        total += widths.back();
    }
    // Column 0, 1 or 2 takes none, half or all of the spare width: 80 spare pixels shift the line
    // by 0, 40 or 80.
    float x = r.x + (r.width - total) * 0.5f * float(column);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        style.font = runs[i].bold ? FontStyle::Bold : FontStyle::Normal;
        style.color = runs[i].color;
        style.color.a *= alpha;
        LayoutText(atlas, DecodeUtf8(runs[i].text), style, {x, r.y, widths[i] + 1, r.height}, &batch);
        x += widths[i];
    }
}

Vec2 Text::preferredSize(float wrapWidth) const {
    TextStyle style;
    style.font = fontStyle;
    style.pixelSize = fontSize;
    style.wrap = wrapWidth > 0;
    style.lineSpacing = lineSpacing;
    return MeasureText(FontAtlas::Shared(), DecodeUtf8(richText ? StripRichText(text) : text),
                       style, wrapWidth);
}

}  // namespace engine::ui
