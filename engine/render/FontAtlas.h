#pragma once
// Glyphs rasterised by FreeType from DejaVu Sans at the pixel size they are
// shown at (so text stays crisp), packed into one texture: white, with the
// coverage in alpha, drawn alpha-blended.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Texture2D.h"

namespace engine {

enum class FontStyle { Normal, Bold };

struct GlyphInfo {
    Vec2 uvMin, uvMax;
    int width = 0, height = 0;
    int bearingX = 0, bearingY = 0;  // from the pen to the bitmap's left and top
    float advance = 0;
};

struct LineMetrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
};

class FontAtlas {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The program's atlas (fonts are a process-wide resource, loaded once).
    static FontAtlas& Shared();

    bool ok() const { return faces_[0] != nullptr; }
    const GlyphInfo& Glyph(FontStyle style, int pixelSize, char32_t codepoint);
    // Rasterises every glyph of `text` now (a scene's labels when it loads), so
    // showing the text later adds nothing to the atlas.
    void Prepare(FontStyle style, int pixelSize, std::u32string_view text);
    // What labels that change while they show (speed, time, money) are written with.
    static constexpr std::u32string_view kNumberGlyphs = U"0123456789.,:-+%/ ";
    LineMetrics Metrics(FontStyle style, int pixelSize);
    float Kerning(FontStyle style, int pixelSize, char32_t left, char32_t right);
    const Texture2DPtr& texture() const { return texture_; }
    // Uploads new glyphs; call once before drawing a frame's text.
    void ApplyIfChanged();
    // Bumped when the atlas was full and restarted (quads made before are stale).
    std::uint32_t generation() const { return generation_; }

private:
    bool selectSize(FontStyle style, int pixelSize);
    GlyphInfo rasterise(FontStyle style, char32_t codepoint);
    bool place(int w, int h, int& x, int& y);
    void restart();

    void* library_ = nullptr;
    void* faces_[2] = {nullptr, nullptr};
    int currentSize_[2] = {0, 0};
    Texture2DPtr texture_;
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool dirty_ = false;
    std::uint32_t generation_ = 0;
};

// Decodes UTF-8; bad bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
