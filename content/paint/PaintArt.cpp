/*
 * Paints the brush, its cursor and the decals in code, with no image files. A Shape answers a
 * colour or nothing for a point, and Picture samples it over a pixel grid and makes a sprite of
 * the result. Art lists the decals as name, pixel size, shape and preview size; CachedArt keeps
 * that one list, so the sprites from PaintDecals and the sizes from DecalPreviewSizes match index
 * by index. Sprites are painted on first use and kept in function statics. RegisterPaintResources
 * gives a world the function that builds a brush object around the same brush sprite.
 */
#include "content/paint/PaintArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

using engine::Color;
using engine::Vec2;

namespace content {
namespace {

// What a shape puts at a point (x and y from -1 to 1 across the picture's height,
// y up): a colour, or nothing.
using Shape = std::function<std::optional<Color>(float x, float y)>;

// A picture of the shape, smoothed at its edges by sampling each pixel four times.
engine::SpritePtr Picture(int width, int height, float unitsWide, const Shape& shape) {
    auto t = engine::Texture2D::Create(width, height);
    // Only x is stretched, so round shapes stay round: a 256 x 128 picture runs x from -2 to 2, a
    // 256 x 64 one from -4 to 4, and y stays within -1 to 1.
    float aspect = float(width) / float(height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < 4; ++s) {
                // The low bit of s picks the left or right sample and the high bit the lower or
                // upper one, at 0.25 and 0.75 of the pixel. Row 0 lies at y = -1, the bottom of
                // the shape.
                float x = ((px + 0.25f + 0.5f * (s & 1)) / width * 2 - 1) * aspect;
                float y = (py + 0.25f + 0.5f * (s >> 1)) / height * 2 - 1;
                if (auto c = shape(x, y)) {
                    // Colours are summed weighted by alpha, so a faint sample tints the pixel less
                    // than a solid one.
                    r += c->r * c->a;
                    g += c->g * c->a;
                    b += c->b * c->a;
                    a += c->a;
                }
            }
            // Dividing by the summed alpha undoes the weighting, while alpha itself is averaged
            // over all four samples, misses included. Two opaque red hits out of four give pure
            // red at alpha 0.5, with no dark fringe. A pixel without hits would divide by zero, so
            // it becomes clear white.
            Color out = a > 0 ? Color{r / a, g / a, b / a, a / 4} : Color{1, 1, 1, 0};
            t->SetPixel(px, py, out);
        }
    t->Apply();
    // The last argument is pixels per unit, which makes the sprite unitsWide across at any
    // resolution: 128 pixels over 0.16 units is 800.
    return engine::Sprite::Create(t, {0, 0, float(width), float(height)}, {0.5f, 0.5f},
                                  float(width) / unitsWide);
}

// Even-odd test: a ray runs from the point towards larger x, and each edge it crosses flips the
// answer. The points may go round either way. An empty polygon skips the loop and contains
// nothing.
bool InPolygon(const std::vector<Vec2>& poly, float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 &a = poly[i], &b = poly[j];
        // The first half must come first: it passes only edges whose ends lie on different sides
        // of y, so the division never meets a level edge. A corner exactly at y counts as below,
        // so two edges meeting there are not both counted when the outline merely passes through.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Goes anticlockwise from the top tip, even steps on the outer radius and odd ones on the inner.
// Five points give ten corners, 36 degrees apart.
std::vector<Vec2> StarPoints(float outer, float inner, int points = 5) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float angle = engine::kPi / 2 + engine::kPi * float(i) / float(points);
        float r = i % 2 ? inner : outer;
        out.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return out;
}

// The polygon is copied into the returned function, so the shape may outlive the caller's list.
Shape Filled(std::vector<Vec2> poly, Color c, std::optional<Color> outline = {}) {
    return [poly, c, outline](float x, float y) -> std::optional<Color> {
        if (!InPolygon(poly, x, y)) return std::nullopt;
        // The shrinking is towards (0, 0), so the rim suits outlines that surround the origin. It
        // is thicker farther out: the diamond's tip at 0.95 has its rim from 0.95 / 1.14, about
        // 0.83.
        if (outline) {
            // A rim: points whose shrunken copy falls outside.
            if (!InPolygon(poly, x * 1.14f, y * 1.14f)) return *outline;
        }
        return c;
    };
}

// Seven-segment digits: which of the segments a..g each digit lights.
constexpr std::array<const char*, 10> kSegments = {
    "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

// w and h are half the digit's width and height, and stroke is half a bar's thickness. The digit
// indexes the table unchecked, so it must be 0 to 9.
bool InDigit(int digit, float x, float y, float w, float h, float stroke) {
    // Each bar grows by stroke at its ends as well as its sides, so bars that meet at a corner
    // overlap and leave no notch.
    auto bar = [&](float x0, float y0, float x1, float y1) {
        return x >= std::min(x0, x1) - stroke && x <= std::max(x0, x1) + stroke &&
               y >= std::min(y0, y1) - stroke && y <= std::max(y0, y1) + stroke;
    };
    for (const char* s = kSegments[std::size_t(digit)]; *s; ++s) {
        bool on = false;
        switch (*s) {
            case 'a':
                on = bar(-w, h, w, h);
                break;
            case 'b':
                on = bar(w, 0, w, h);
                break;
            case 'c':
                on = bar(w, -h, w, 0);
                break;
            case 'd':
                on = bar(-w, -h, w, -h);
                break;
            case 'e':
                on = bar(-w, -h, -w, 0);
                break;
            case 'f':
                on = bar(-w, 0, -w, h);
                break;
            case 'g':
                on = bar(-w, 0, w, 0);
                break;
        }
        if (on) return true;
    }
    return false;
}

// A racing number: the digit in white on a black disc with a white rim.
Shape RacingNumber(int digit) {
    return [digit](float x, float y) -> std::optional<Color> {
        float r = std::sqrt(x * x + y * y);
        if (r > 0.96f) return std::nullopt;
        if (r > 0.84f) return Color::white();
        // The digit reaches 0.41 across and 0.59 up, so its corners are about 0.72 from the centre
        // and stay clear of the rim at 0.84.
        if (InDigit(digit, x, y, 0.32f, 0.5f, 0.09f)) return Color::white();
        return Color{0.06f, 0.06f, 0.07f, 1};
    };
}

// 5 x 7 letters for the logo, rows from the top.
const std::array<const char*, 7>* Letter(char c) {
    // The tables are static because the caller gets a pointer into them.
    static const std::array<const char*, 7> C = {".###.", "#...#", "#....", "#....",
                                                 "#....", "#...#", ".###."};
    static const std::array<const char*, 7> I = {"#####", "..#..", "..#..", "..#..",
                                                 "..#..", "..#..", "#####"};
    static const std::array<const char*, 7> T = {"#####", "..#..", "..#..", "..#..",
                                                 "..#..", "..#..", "..#.."};
    static const std::array<const char*, 7> Y = {"#...#", "#...#", ".#.#.", "..#..",
                                                 "..#..", "..#..", "..#.."};
    static const std::array<const char*, 7> D = {"####.", "#...#", "#...#", "#...#",
                                                 "#...#", "#...#", "####."};
    static const std::array<const char*, 7> R = {"####.", "#...#", "#...#", "####.",
                                                 "#.#..", "#..#.", "#...#"};
    static const std::array<const char*, 7> V = {"#...#", "#...#", "#...#", "#...#",
                                                 "#...#", ".#.#.", "..#.."};
    static const std::array<const char*, 7> E = {"#####", "#....", "#....", "####.",
                                                 "#....", "#....", "#####"};
    switch (c) {
        case 'C':
            return &C;
        case 'I':
            return &I;
        case 'T':
            return &T;
        case 'Y':
            return &Y;
        case 'D':
            return &D;
        case 'R':
            return &R;
        case 'V':
            return &V;
        case 'E':
            return &E;
    }
    // The space in the logo's text ends up here, and Logo then leaves the badge's dark colour.
    return nullptr;
}

// The game's logo: "CITY DRIVE" in orange on a dark badge with an orange rim.
Shape Logo() {
    return [](float x, float y) -> std::optional<Color> {
        // The picture is twice as wide as high: x runs -2..2.
        if (std::fabs(x) > 1.92f || std::fabs(y) > 0.9f) return std::nullopt;
        const Color orange{1, 0.6f, 0.08f, 1};
        if (std::fabs(x) > 1.8f || std::fabs(y) > 0.78f) return orange;
        const std::string text = "CITY DRIVE";
        // A letter takes six cells: five for its glyph and one for the gap after it.
        const float cell = 0.062f, letterWidth = 6 * cell;
        // The last letter's gap holds no ink, so half a cell is added to centre the visible text:
        // -3.72 / 2 + 0.031 = -1.829.
        float left = -letterWidth * float(text.size()) / 2 + cell / 2;
        // Floor keeps points just left of the text at column -1, where a plain cast would give 0.
        // At x = 0.5, y = 0 the column is 37 and the row 3: letter 6, the R, at its column 1,
        // which is orange.
        int column = int(std::floor((x - left) / cell)), row = int(std::floor((0.22f - y) / cell));
        int letter = column / 6, inLetter = column % 6;
        // These tests guard the indexing below. The sign of column needs its own test, because -3
        // / 6 is 0 and would pass as the first letter.
        if (column >= 0 && letter < int(text.size()) && inLetter < 5 && row >= 0 && row < 7)
            if (const auto* glyph = Letter(text[std::size_t(letter)]))
                if ((*glyph)[std::size_t(row)][inLetter] == '#') return orange;
        return Color{0.08f, 0.09f, 0.13f, 1};
    };
}

Shape Heart(Color c) {
    return [c](float x, float y) -> std::optional<Color> {
        // Enlarging the point draws the curve smaller, and adding 0.2 draws it lower: on x = 0 the
        // notch sits at (1 - 0.2) / 1.15, about 0.7.
        float hx = x * 1.15f, hy = y * 1.15f + 0.2f;
        float a = hx * hx + hy * hy - 1;
        // The heart curve (x² + y² - 1)³ = x²y³. The cube keeps the sign of hy, so it swells the
        // lobes above and pulls the sides in below.
        if (a * a * a - hx * hx * hy * hy * hy > 0) return std::nullopt;
        return c;
    };
}

Shape Ring(Color c, float outer = 0.95f, float inner = 0.62f) {
    return [=](float x, float y) -> std::optional<Color> {
        float r = std::sqrt(x * x + y * y);
        // An inner radius above the outer one draws nothing.
        if (r > outer || r < inner) return std::nullopt;
        return c;
    };
}

Shape Flame() {
    return [](float x, float y) -> std::optional<Color> {
        // Tongues licking right: the flame is twice as wide as high (x -2..2).
        float u = (x + 2) / 4;  // 0 at the tail, 1 at the tip
        // The centre line sways more towards the tip: not at all at u = 0, up to 0.18 near u = 1.
        float wave = 0.18f * std::sin(u * 14) * u;
        // The half height is 0.51 at the tail, about 0.6 midway and 0 at the tip. The max keeps
        // the square root from a negative number past the tip.
        float half = 0.85f * std::sqrt(std::max(0.0f, 1 - u)) * (0.6f + 0.4f * std::sin(u * 3.1f));
        if (std::fabs(y - wave) > half) return std::nullopt;
        // Runs from 0 on the centre line to 1 at the edge; the small floor avoids dividing by zero
        // at the tip.
        float heat = std::fabs(y - wave) / std::max(half, 1e-3f);
        // Green falls from 0.9 at the tail's centre to 0.05 at the tip's edge, so yellow turns to
        // red outwards and forwards.
        return Color{1, 0.9f - 0.6f * heat - 0.25f * u, 0.15f * (1 - heat), 1};
    };
}

Shape Stripes(Color c) {
    return [c](float, float y) -> std::optional<Color> {
        // Mirroring y turns the two bands, 0.18 to 0.36 and 0.62 to 0.86, into four stripes. x is
        // ignored, so they run the full length.
        float a = std::fabs(y);
        if (a < 0.18f || a > 0.86f) return std::nullopt;
        if (a > 0.36f && a < 0.62f) return std::nullopt;
        return c;
    };
}

Shape Checker() {
    return [](float x, float y) -> std::optional<Color> {
        if (std::fabs(x) > 0.95f || std::fabs(y) > 0.7f) return std::nullopt;
        // Gives six columns and four rows. The test above keeps both indices from going negative,
        // so the remainder is 0 or 1; the lower left square is white.
        int cx = int(std::floor((x + 0.95f) / 0.3167f)), cy = int(std::floor((y + 0.7f) / 0.35f));
        return (cx + cy) % 2 ? Color{0.05f, 0.05f, 0.05f, 1} : Color::white();
    };
}

Shape Dots(Color c) {
    return [c](float x, float y) -> std::optional<Color> {
        // Nine dots of radius √0.06, about 0.245, set 0.6 apart, so they do not touch.
        for (float cx : {-0.6f, 0.0f, 0.6f})
            for (float cy : {-0.6f, 0.0f, 0.6f})
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 0.06f) return c;
        return std::nullopt;
    };
}

struct DecalArt {
    // Null marks a racing number, whose name PaintDecals makes from its index.
    const char* name;
    int width, height;  // pixels; wide decals are wider than high
    Shape shape;
    float previewSize;
};

// The order matters: PaintDecals puts an entry's index into most names, so an entry inserted
// midway renames those after it.
std::vector<DecalArt> Art() {
    const Color yellow{1, 0.86f, 0.1f, 1}, red{0.9f, 0.1f, 0.1f, 1}, blue{0.15f, 0.35f, 0.9f, 1},
        white{1, 1, 1, 1}, black{0.05f, 0.05f, 0.06f, 1}, pink{1, 0.45f, 0.7f, 1},
        orange{1, 0.55f, 0.05f, 1}, green{0.1f, 0.75f, 0.3f, 1};
    std::vector<DecalArt> out;
    // These must stay first, so that index and digit agree in names such as "number7".
    for (int d = 0; d < 10; ++d) out.push_back({nullptr, 128, 128, RacingNumber(d), 0.9f});
    for (Color c : {yellow, red, blue, white, black})
        out.push_back({"star", 128, 128, Filled(StarPoints(0.95f, 0.4f), c), 1});
    for (Color c : {red, pink, white}) out.push_back({"heart", 128, 128, Heart(c), 1});
    for (Color c : {black, white, orange}) out.push_back({"ring", 128, 128, Ring(c), 1});
    // Corners go in order round the outline; the last joins the first by itself.
    const std::vector<Vec2> bolt = {{0.15f, 0.95f},  {-0.5f, -0.05f}, {-0.02f, -0.05f},
                                    {-0.2f, -0.95f}, {0.5f, 0.15f},   {0.02f, 0.15f}};
    for (Color c : {yellow, blue, white}) out.push_back({"bolt", 128, 128, Filled(bolt, c), 1});
    // Flame expects x from -2 to 2, so its picture must stay twice as wide as high.
    out.push_back({"flamea", 256, 128, Flame(), 1});
    out.push_back({"new11", 256, 64, Stripes(white), 1});
    out.push_back({"checker", 128, 128, Checker(), 1});
    const std::vector<Vec2> chevron = {{-0.9f, 0.6f}, {0, -0.2f}, {0.9f, 0.6f},
                                       {0.9f, 0.1f},  {0, -0.7f}, {-0.9f, 0.1f}};
    out.push_back({"chevron", 128, 128, Filled(chevron, red), 1});
    out.push_back({"triangle", 128, 128,
                   Filled({{0, 0.9f}, {-0.85f, -0.7f}, {0.85f, -0.7f}}, yellow, black), 1});
    out.push_back({"diamond", 128, 128,
                   Filled({{0, 0.95f}, {-0.7f, 0}, {0, -0.95f}, {0.7f, 0}}, green, white), 1});
    const std::vector<Vec2> cross = {{-0.25f, 0.9f},  {0.25f, 0.9f},   {0.25f, 0.25f},
                                     {0.9f, 0.25f},   {0.9f, -0.25f},  {0.25f, -0.25f},
                                     {0.25f, -0.9f},  {-0.25f, -0.9f}, {-0.25f, -0.25f},
                                     {-0.9f, -0.25f}, {-0.9f, 0.25f},  {-0.25f, 0.25f}};
    out.push_back({"cross", 128, 128, Filled(cross, white, red), 1});
    out.push_back({"LOGODECAL", 256, 128, Logo(), 1});  // decal 33, the one painting opens with
    out.push_back({"dots", 128, 128, Dots(black), 1});
    out.push_back({"star", 128, 128, Filled(StarPoints(0.95f, 0.62f, 8), orange, white), 1});
    out.push_back({"heart", 128, 128, Heart(black), 1});
    out.push_back({"ring", 128, 128, Ring(red, 0.95f, 0.8f), 1});
    out.push_back({"new11", 256, 64, Stripes(black), 1});
    out.push_back({"bolt", 128, 128, Filled(bolt, red), 1});
    return out;
}

const std::vector<DecalArt>& CachedArt() {
    static const std::vector<DecalArt> art = Art();
    return art;
}

}  // namespace

// Solid out to r = 0.65, then fading to nothing at 1; r = 0.825 gives alpha 0.5.
engine::SpritePtr BrushSprite() {
    static const engine::SpritePtr sprite =
        Picture(64, 64, kBrushWidth, [](float x, float y) -> std::optional<Color> {
            float r = std::sqrt(x * x + y * y);
            if (r > 1) return std::nullopt;
            // Solid in the middle, soft at the rim, so strokes blend into each other.
            return Color{1, 1, 1, std::clamp((1 - r) / 0.35f, 0.0f, 1.0f)};
        });
    return sprite;
}

// Same size and outer radius as the brush sprite, so at equal scale the ring surrounds the mark.
engine::SpritePtr BrushCursorSprite() {
    static const engine::SpritePtr sprite =
        Picture(64, 64, kBrushWidth, [](float x, float y) -> std::optional<Color> {
            float r = std::sqrt(x * x + y * y);
            if (r > 1 || r < 0.78f) return std::nullopt;
            // Dark outside and white inside, so the ring shows on both light and dark paint.
            return r > 0.9f ? Color{0, 0, 0, 0.8f} : Color{1, 1, 1, 0.9f};
        });
    return sprite;
}

// The first call paints every decal; later calls only copy the finished list.
std::vector<PaintDecal> PaintDecals() {
    static const std::vector<PaintDecal> decals = [] {
        std::vector<PaintDecal> out;
        int n = 0;
        for (const DecalArt& art : CachedArt()) {
            std::string name = art.name ? std::string(art.name) : "number" + std::to_string(n);
            // Names of one kind are numbered apart, except the named ones the tools know.
            bool known = name == "flamea" || name == "new11" || name == "LOGODECAL";
            // The star at index 10 becomes "star10". The known names stay bare, so both striped
            // decals are called "new11".
            if (!known && art.name) name += std::to_string(n);
            // Wide decals get twice the width, which keeps 800 pixels per unit for all: 128 / 0.16
            // and 256 / 0.32. A 256 x 64 one is therefore 0.32 by 0.08 units.
            float unitsWide = kDecalWidth * (art.width > art.height ? 2.0f : 1.0f);
            auto sprite = Picture(art.width, art.height, unitsWide, art.shape);
            sprite->name = name;
            out.push_back({name, sprite});
            ++n;
        }
        return out;
    }();
    return decals;
}

// Reads the list alone, so asking for the sizes paints no sprites.
std::vector<float> DecalPreviewSizes() {
    std::vector<float> out;
    for (const DecalArt& art : CachedArt()) out.push_back(art.previewSize);
    return out;
}

void RegisterPaintResources(engine::World& world) {
    // Makes a repeated call for the same world harmless: the first registration stays.
    if (world.HasResource("TexturePainter-Instances/BrushEntity")) return;
    world.RegisterResource("TexturePainter-Instances/BrushEntity", [] {
        // Each run makes a new object, but all of them use the one brush sprite.
        engine::GameObject* go = engine::GameObject::Create("BrushEntity");
        go->AddComponent<engine::SpriteRenderer>()->sprite = BrushSprite();
        return go;
    });
}

}  // namespace content
