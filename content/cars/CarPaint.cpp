/*
 * Paints a square texture texel by texel: the paint colour, or the stripe colour where OnStripe
 * says so. Textures are cached by the paint and stripe colours, the only spec fields read here, so
 * cars with equal colours share one object.
 */
#include "content/cars/CarPaint.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/cars/CarBodyMesh.h"

namespace content {

namespace {

bool Between(float v, float a, float b) { return v >= a && v <= b; }

// Twin stripes along the middle of the car: over the top from nose to tail,
// and down the nose and the tail.
bool OnStripe(float u, float v) {
    // `s` runs from 0 to 1 across the car. The bands cover 0.39 to 0.465 and 0.535 to 0.61, with
    // bare paint between them.
    auto twin = [](float s) {
        float d = std::fabs(s - 0.5f);
        return Between(d, 0.035f, 0.11f);
    };
    const PaintRegion& top = kTopRegion;
    // On the top region v runs across the car; on the nose and tail u does.
    if (Between(v, top.v0, top.v1)) return twin((v - top.v0) / (top.v1 - top.v0));
    for (const PaintRegion& end : {kNoseRegion, kTailRegion})
        if (Between(u, end.u0, end.u1) && Between(v, end.v0, end.v1))
            return twin((u - end.u0) / (end.u1 - end.u0));
    return false;
}

}  // namespace

engine::Texture2DPtr FactoryBodyTexture(const CarSpec& s) {
    using Key = std::tuple<float, float, float, float, float, float, float>;
    static std::map<Key, engine::Texture2DPtr> cache;
    Key key{s.paint.r, s.paint.g, s.paint.b, s.stripe.r, s.stripe.g, s.stripe.b, s.stripe.a};
    // A new key gives a null entry, which the reference below fills in place.
    auto& texture = cache[key];
    if (texture) return texture;
    const int n = kFactoryTextureSize;
    texture = engine::Texture2D::Create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at the texel's centre: texel 0 of 128 is at 0.5 / 128.
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            engine::Color c = s.paint;
            // The stripe's alpha is only a switch: above 0 there are stripes, and the texel is
            // written opaque either way.
            if (s.stripe.a > 0 && OnStripe(u, v)) c = s.stripe;
            c.a = 1;
            texture->SetPixel(x, y, c);
        }
    texture->Apply();
    return texture;
}

}  // namespace content
