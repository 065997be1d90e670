/*
 * Keeps the colour as hue, saturation and value, and derives everything shown from them.
 * OnPointerDown picks the part under the pointer, OnDrag turns the position into shares of its
 * rectangle, and SetHsv stores them, refreshes the graphics and reports. The two pictures are made
 * once and afterwards only tinted, so a colour change draws no new pixels.
 */
#include "engine/ui/ColorPicker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

constexpr int kFieldWidth = 96, kFieldHeight = 48, kBarHeight = 48;

TexturePtr fieldPicture() {
    auto t = Texture2D::Create(kFieldWidth, kFieldHeight);
    // Dividing by size minus one makes the last column and row reach exactly 1. The last column
    // has hue 1, which wraps to the red of the first.
    for (int y = 0; y < kFieldHeight; ++y)
        for (int x = 0; x < kFieldWidth; ++x)
            t->SetPixel(x, y,
                        ColorPicker::HsvToRgb(float(x) / (kFieldWidth - 1),
                                              float(y) / (kFieldHeight - 1), 1));
    t->Apply();
    return t;
}

// Black at the bottom to white at the top; the bar's tint gives it the hue.
TexturePtr barPicture() {
    auto t = Texture2D::Create(1, kBarHeight);
    for (int y = 0; y < kBarHeight; ++y) {
        float v = float(y) / (kBarHeight - 1);
        t->SetPixel(0, y, {v, v, v, 1});
    }
    t->Apply();
    return t;
}

void placeMarker(const Ref<Graphic>& marker, Vec2 at) {
    if (!marker) return;
    if (auto* rt = marker->gameObject().GetComponent<RectTransform>()) {
        // Equal anchors pin the marker to one point, given as a share of its parent's rectangle.
        rt->anchorMin = rt->anchorMax = at;
        rt->anchoredPosition = {0, 0};
    }
}

}  // namespace

Color ColorPicker::HsvToRgb(float h, float s, float v) {
    // Wraps instead of clamping: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    h = h - std::floor(h);
    s = Clamp01(s);
    v = Clamp01(v);
    float sector = h * 6;
    // The remainder catches a hue that rounding has brought to 1, where sector is 6. Hue 0.5 at
    // full saturation and value gives sector 3, f 0, p 0 and q 1: cyan.
    int i = static_cast<int>(std::floor(sector)) % 6;
    float f = sector - std::floor(sector);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

void ColorPicker::RgbToHsv(Color c, float& h, float& s, float& v) {
    float r = Clamp01(c.r), g = Clamp01(c.g), b = Clamp01(c.b);
    float hi = std::fmax(r, std::fmax(g, b)), lo = std::fmin(r, std::fmin(g, b));
    float span = hi - lo;
    v = hi;
    // Black has no largest channel to divide by and gets saturation 0.
    s = hi > 0 ? span / hi : 0;
    if (span <= 0) {
        h = 0;
        return;
    }
    if (hi == r)
        h = (g - b) / span;
    else if (hi == g)
        h = 2 + (b - r) / span;
    else
        h = 4 + (r - g) / span;
    h /= 6;
    // Only the red case can go negative: (1, 0, 0.5) gives -0.5, then -0.083, and wraps to 0.917.
    if (h < 0) h += 1;
}

void ColorPicker::Awake() {
    Start();
}

// Running twice makes no second picture, since one is made only where the texture is missing; a
// texture assigned beforehand is kept.
void ColorPicker::Start() {
    // Again at the start: a picker made outside a scene build gets its parts after Awake.
    if (field && !field->texture) field->texture = fieldPicture();
    if (valueBar && !valueBar->texture) valueBar->texture = barPicture();
    for (const Ref<Graphic>& marker : {fieldMarker, valueMarker})
        if (marker) marker->raycastTarget = false;
    refresh();
}

void ColorPicker::setColor(Color c) {
    // A grey resets the stored hue to 0, and black the saturation as well, so the field marker
    // moves with them.
    RgbToHsv(c, hue_, saturation_, value_);
    refresh();
}

void ColorPicker::SetHsv(float h, float s, float v) {
    hue_ = h - std::floor(h);
    saturation_ = Clamp01(s);
    value_ = Clamp01(v);
    refresh();
    onColorChanged.Invoke(color());
}

void ColorPicker::refresh() {
    // Scaling all three channels by the value equals lowering the value in HSV, so a grey tint
    // darkens the full-value picture correctly.
    if (field) field->color = {value_, value_, value_, 1};
    if (valueBar) valueBar->color = HsvToRgb(hue_, saturation_, 1);
    placeMarker(fieldMarker, {hue_, saturation_});
    placeMarker(valueMarker, {0.5f, value_});
    if (preview) preview->color = color();
}

bool ColorPicker::over(const Ref<RawImage>& image, Vec2 point, UiRect& rect) {
    auto* rt = image ? image->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!rt) return false;
    rect = rt->canvasRect();
    return rect.Contains(point);
}

void ColorPicker::OnPointerDown(Vec2 point) {
    Selectable::OnPointerDown(point);
    UiRect r;
    // The part is fixed until the pointer comes up, so a drag that leaves the field for the bar
    // still changes only hue and saturation.
    dragging_ = over(field, point, r)      ? Part::Field
                : over(valueBar, point, r) ? Part::Bar
                                           : Part::None;
    // A press without any movement already sets the colour.
    OnDrag(point);
}

void ColorPicker::OnPointerUp(Vec2 point) {
    Selectable::OnPointerUp(point);
    dragging_ = Part::None;
}

void ColorPicker::OnDrag(Vec2 point) {
    // Past the edge the colour stays at the edge's, as a slider's value does.
    auto share = [](float p, float from, float size) {
        return size > 0 ? Clamp01((p - from) / size) : 0;
    };
    UiRect r;
    if (dragging_ == Part::Field && field) {
        over(field, point, r);
        // Capped below 1 because SetHsv would wrap a hue of 1 to 0 and throw the marker from the
        // right edge to the left.
        SetHsv(std::fmin(share(point.x, r.x, r.width), 0.999f), share(point.y, r.y, r.height),
               value_);
    } else if (dragging_ == Part::Bar && valueBar) {
        over(valueBar, point, r);
        SetHsv(hue_, saturation_, share(point.y, r.y, r.height));
    }
}

}  // namespace engine::ui
