/*
 * Turns text into glyph images on demand, packed into one shared texture. Glyph looks in a cache
 * keyed by style, size and code point; on a miss it sets the face's size, renders with FreeType
 * and copies the coverage into a free spot. When the atlas is full it is wiped and packing starts
 * again, which makes earlier texture coordinates stale and raises generation_. New pixels wait for
 * ApplyIfChanged, so call that after the glyphs are requested and before they are drawn.
 */
#include "engine/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

FT_Face Face(void* f) { return static_cast<FT_Face>(f); }

// Code point in the low 32 bits, size in the next 16, style above: style 1, size 16 and 'A' give
// 0x0001001000000041.
std::uint64_t Key(FontStyle style, int size, char32_t cp) {
    return std::uint64_t(cp) | std::uint64_t(size & 0xFFFF) << 32 | std::uint64_t(style) << 48;
}

}  // namespace

FontAtlas::FontAtlas() : texture_(Texture2D::Create(kAtlasSize, kAtlasSize)) {
    texture_->name = "font atlas";
    texture_->wrapMode = WrapMode::Clamp;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Debug::LogError("FreeType does not start; text will not show");
        return;
    }
    library_ = lib;
    const char* paths[2] = {kRegularPath, kBoldPath};
    for (int i = 0; i < 2; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, paths[i], 0, &face) != 0) {
            Debug::LogError(std::string("Font missing: ") + paths[i]);
            continue;
        }
        faces_[i] = face;
    }
    if (!faces_[1]) faces_[1] = nullptr;
    // White everywhere, so the atlas tints with the vertex colour; glyphs set alpha.
    texture_->Fill(Color(1, 1, 1, 0));
    texture_->SetPixel(0, 0, Color(1, 1, 1, 1));  // a solid texel for untextured quads
    texture_->Apply();
}

FontAtlas::~FontAtlas() {
    // Faces go first, because closing the library frees any face still open.
    for (void* f : faces_)
        if (f) FT_Done_Face(Face(f));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

FontAtlas& FontAtlas::Shared() {
    static FontAtlas atlas;
    return atlas;
}

// A style without a face falls back to face 0. The size is state held by the FreeType face, so it
// must be set before metrics, kerning or glyphs are read; currentSize_ skips repeated calls.
bool FontAtlas::selectSize(FontStyle style, int pixelSize) {
    int i = faces_[int(style)] ? int(style) : 0;
    if (!faces_[i]) return false;
    if (currentSize_[i] != pixelSize) {
        FT_Set_Pixel_Sizes(Face(faces_[i]), 0, FT_UInt(pixelSize));
        currentSize_[i] = pixelSize;
    }
    return true;
}

LineMetrics FontAtlas::Metrics(FontStyle style, int pixelSize) {
    if (!selectSize(style, pixelSize)) return {float(pixelSize), 0, float(pixelSize)};
    FT_Face f = Face(faces_[faces_[int(style)] ? int(style) : 0]);
    // FreeType measures in 1/64 pixel, so 1216 becomes 19 pixels.
    return {f->size->metrics.ascender / 64.0f, f->size->metrics.descender / 64.0f,
            f->size->metrics.height / 64.0f};
}

float FontAtlas::Kerning(FontStyle style, int pixelSize, char32_t left, char32_t right) {
    if (!selectSize(style, pixelSize)) return 0;
    FT_Face f = Face(faces_[faces_[int(style)] ? int(style) : 0]);
    if (!FT_HAS_KERNING(f)) return 0;
    FT_Vector k{};
    FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_DEFAULT,
                   &k);
    return k.x / 64.0f;
}

// The reference points into the cache, and a later call that restarts the atlas destroys it; copy
// what must last. Failed glyphs are cached too, so they are not tried again.
const GlyphInfo& FontAtlas::Glyph(FontStyle style, int pixelSize, char32_t codepoint) {
    pixelSize = std::clamp(pixelSize, 1, 256);
    std::uint64_t key = Key(style, pixelSize, codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo info;
    if (selectSize(style, pixelSize)) info = rasterise(style, codepoint);
    // Inserted only after rasterising, since that may clear the cache.
    return glyphs_.emplace(key, info).first->second;
}

void FontAtlas::Prepare(FontStyle style, int pixelSize, std::u32string_view text) {
    for (char32_t c : text) Glyph(style, pixelSize, c);
}

GlyphInfo FontAtlas::rasterise(FontStyle style, char32_t codepoint) {
    FT_Face f = Face(faces_[faces_[int(style)] ? int(style) : 0]);
    GlyphInfo info;
    if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER) != 0) return info;
    FT_Bitmap& bm = f->glyph->bitmap;
    info.advance = f->glyph->advance.x / 64.0f;
    info.bearingX = f->glyph->bitmap_left;
    info.bearingY = f->glyph->bitmap_top;
    info.width = int(bm.width);
    info.height = int(bm.rows);
    // A space has an advance but no pixels, so it takes no room in the atlas.
    if (info.width == 0 || info.height == 0) return info;
    int x = 0, y = 0;
    if (!place(info.width, info.height, x, y)) {
        restart();
        // A second failure, on an empty atlas, means the glyph cannot fit at all; it keeps its
        // measurements but gets no texture coordinates.
        if (!place(info.width, info.height, x, y)) return info;
    }
    // Bitmap rows run top-down; the atlas bottom-up. Row 0 of the glyph goes highest.
    for (int row = 0; row < info.height; ++row)
        for (int col = 0; col < info.width; ++col) {
            // Rows are pitch bytes apart, which need not equal the width.
            float a = bm.buffer[row * bm.pitch + col] / 255.0f;
            texture_->SetPixel(x + col, y + info.height - 1 - row, Color(1, 1, 1, a));
        }
    info.uvMin = {float(x) / kAtlasSize, float(y) / kAtlasSize};
    info.uvMax = {float(x + info.width) / kAtlasSize, float(y + info.height) / kAtlasSize};
    dirty_ = true;
    return info;
}

// Packs left to right on shelves as tall as their tallest glyph, with a one-texel gap so
// neighbours do not bleed in under filtering. From x = 1, a glyph 10 wide moves the next one to x
// = 12.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void FontAtlas::restart() {
    glyphs_.clear();
    texture_->Fill(Color(1, 1, 1, 0));
    texture_->SetPixel(0, 0, Color(1, 1, 1, 1));
    // Starting at 1 keeps glyphs off the solid texel at (0, 0).
    shelfX_ = 1;
    shelfY_ = 1;
    shelfHeight_ = 0;
    ++generation_;
    dirty_ = true;
}

void FontAtlas::ApplyIfChanged() {
    if (!dirty_) return;
    texture_->Apply();
    dirty_ = false;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many bytes follow; -1 marks a stray continuation byte
        // or an impossible lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, so cp
        // goes 0x2, 0x82, 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = cp << 6 | (cc & 0x3F);
        }
        out.push_back(bad ? 0xFFFD : cp);
        // After a broken sequence only one byte is skipped, so a valid character starting inside
        // it is still read.
        i += bad ? 1 : extra + 1;
    }
    return out;
}

}  // namespace engine
