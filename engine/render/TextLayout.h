#pragma once
// Lays text out into glyph quads inside a box: lines split at '\n' and, when
// wrapping, at spaces; aligned horizontally and vertically as asked.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DynamicBatch.h"
#include "engine/render/FontAtlas.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextBox {
    float x = 0, y = 0, width = 0, height = 0;  // y up, (x, y) the bottom left
};

struct TextStyle {
    FontStyle font = FontStyle::Normal;
    int pixelSize = 14;      // the size glyphs are rasterised at
    float unitsPerPixel = 1;  // output units per glyph pixel
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1;
    Color color = Color::white();
    bool snapToPixels = true;  // for screen text: whole-pixel glyph positions
};

// Adds the quads through `toOutput` (local point -> batch point). Returns the
// size the text takes, in output units.
Vec2 LayoutText(FontAtlas& atlas, std::u32string_view text, const TextStyle& style,
                const TextBox& box, DynamicBatch* batch, const Mat4* toOutput = nullptr);
// Width and height only.
Vec2 MeasureText(FontAtlas& atlas, std::u32string_view text, const TextStyle& style,
                 float wrapWidth = 0);

}  // namespace engine
