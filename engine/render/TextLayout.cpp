/*
 * Breaks text into lines measured in glyph pixels, scales them to output units and adds a textured
 * quad per visible glyph to a batch. Measuring takes the same path and stops before placement, so
 * both report the same size. Line breaking and drawing both step by Advance, kerning included,
 * which keeps the measured widths in line with the pen's movement.
 */
#include "engine/render/TextLayout.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Half-open range of the text: the newline or space a line broke at belongs to no line.
struct Line {
    std::size_t begin, end;
    float width;
};

float Advance(FontAtlas& atlas, const TextStyle& s, std::u32string_view t, std::size_t i) {
    float a = atlas.Glyph(s.font, s.pixelSize, t[i]).advance;
    if (i + 1 < t.size()) a += atlas.Kerning(s.font, s.pixelSize, t[i], t[i + 1]);
    return a;
}

// Lines in glyph pixels.
void BreakLines(FontAtlas& atlas, std::u32string_view t, const TextStyle& s, float wrapPx,
                std::vector<Line>& lines) {
    std::size_t begin = 0, lastSpace = std::u32string_view::npos;
    float width = 0, widthAtSpace = 0;
    // Runs one step past the end, so the last line is closed by the same branch as a newline.
    // Empty text therefore still gives one empty line.
    for (std::size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == U'\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = std::u32string_view::npos;
            continue;
        }
        float a = Advance(atlas, s, t, i);
        if (t[i] == U' ') {
            lastSpace = i;
            // Taken before the space is added, so a line broken here doesn't count it.
            widthAtSpace = width;
        }
        // A word wider than the wrap width has no space to break at and runs over. A space at the
        // very start of a line is no break point either, so wrapping makes no empty lines.
        if (s.wrap && wrapPx > 0 && width + a > wrapPx && lastSpace != std::u32string_view::npos &&
            lastSpace > begin) {
            lines.push_back({begin, lastSpace, widthAtSpace});
            begin = lastSpace + 1;
            width = 0;
            // The characters after the space have moved to the new line, so their widths are
            // summed afresh.
            for (std::size_t k = begin; k < i; ++k) width += Advance(atlas, s, t, k);
            lastSpace = std::u32string_view::npos;
        }
        width += a;
    }
}

// The anchors run row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives column 1 and 5
// / 3 = 1 gives row 0.5.
float Column(TextAnchor a) { return float(int(a) % 3) * 0.5f; }  // 0 left, .5 centre, 1 right
float Row(TextAnchor a) { return float(int(a) / 3) * 0.5f; }     // 0 upper, .5 middle, 1 lower

}  // namespace

Vec2 LayoutText(FontAtlas& atlas, std::u32string_view text, const TextStyle& s, const TextBox& box,
                DynamicBatch* batch, const Mat4* toOutput) {
    thread_local std::vector<Line> lines;
    lines.clear();
    const float k = s.unitsPerPixel;
    // The box width goes in as glyph pixels: 200 units at 0.5 units per pixel wrap at 400.
    BreakLines(atlas, text, s, box.width / k, lines);
    LineMetrics m = atlas.Metrics(s.font, s.pixelSize);
    const float lineStep = m.lineHeight * s.lineSpacing * k;
    const float blockHeight = lineStep * float(lines.size());
    float maxWidth = 0;
    for (auto& l : lines) maxWidth = std::max(maxWidth, l.width * k);
    if (!batch) return {maxWidth, blockHeight};

    // Top of the block, then each baseline below it.
    float top = box.y + box.height - (box.height - blockHeight) * Row(s.alignment);
    Color32 color = ToColor32(s.color);
    batch->SetTexture(atlas.texture().get());
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float penX = box.x + (box.width - line.width * k) * Column(s.alignment);
        // Extra line spacing is split evenly above and below the text: ascender 12, line height 16
        // and spacing 1.5 put the first baseline 12 + 4 = 16 glyph pixels below the top.
        float baseline = top - lineStep * float(li) - (m.ascender + (m.lineHeight * s.lineSpacing -
                                                                   m.lineHeight) * 0.5f) * k;
        // Rounds the start of the line once, in the box's units, before `toOutput` is applied.
        if (s.snapToPixels) {
            penX = std::round(penX);
            baseline = std::round(baseline);
        }
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo& g = atlas.Glyph(s.font, s.pixelSize, text[i]);
            // A glyph of zero width adds no quad but still moves the pen.
            if (g.width > 0) {
                float x0 = penX + g.bearingX * k, y1 = baseline + g.bearingY * k;
                float x1 = x0 + g.width * k, y0 = y1 - g.height * k;
                Vec3 p[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
                if (toOutput)
                    for (Vec3& v : p) v = toOutput->MultiplyPoint(v);
                batch->AddQuad({p[0], {g.uvMin.x, g.uvMin.y}, color},
                               {p[1], {g.uvMax.x, g.uvMin.y}, color},
                               {p[2], {g.uvMax.x, g.uvMax.y}, color},
                               {p[3], {g.uvMin.x, g.uvMax.y}, color});
            }
            penX += Advance(atlas, s, text, i) * k;
        }
    }
    return {maxWidth, blockHeight};
}

Vec2 MeasureText(FontAtlas& atlas, std::u32string_view text, const TextStyle& style,
                 float wrapWidth) {
    // The zero box height does no harm, as height matters only for placement, which a null batch
    // skips.
    return LayoutText(atlas, text, style, {0, 0, wrapWidth, 0}, nullptr);
}

}  // namespace engine
