/*
 * Builds the dial from untextured shapes: a 40-sided disc first, then tapered tick quads over it.
 * One helper turns an angle and a distance from the hub into a vertex, so the face and the ticks
 * share one angle convention.
 */
#include "game/hud/GaugeDial.h"

#include <cmath>

#include "engine/render/DynamicBatch.h"
#include "engine/ui/RectTransform.h"

using engine::BatchVertex;
using engine::Color32;
using engine::Vec2;

void GaugeDial::Paint(engine::DynamicBatch& batch, const engine::ui::UiRect& r, float scale,
                      float alpha) {
    auto tinted = [alpha](engine::Color col) {
        col.a *= alpha;
        return engine::ToColor32(col);
    };
    Vec2 hub{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float radius = std::min(r.width, r.height) * 0.5f;
    auto point = [&](float angleDeg, float distance, Color32 c) {
        float a = angleDeg * engine::kDeg2Rad;
        // At 90 degrees this gives (-1, 0), left of the hub, so positive angles run anticlockwise.
        Vec2 p = hub + Vec2{-std::sin(a), std::cos(a)} * distance;
        return BatchVertex{{p.x, p.y, 0}, {0.5f, 0.5f}, c};
    };
    batch.SetTexture(nullptr);
    Color32 face = tinted(color);
    BatchVertex centre{{hub.x, hub.y, 0}, {0.5f, 0.5f}, face};
    const int sides = 40;
    for (int i = 0; i < sides; ++i)
        batch.AddTriangle(centre, point(360.0f * i / sides, radius, face),
                          point(360.0f * (i + 1) / sides, radius, face));
    // Half of a 3-unit width as an angle at the rim: radius 100 at scale 1 gives 0.015 radians,
    // about 0.86 degrees.
    const float half =
        1.5f * scale / std::max(radius, 1.0f) * engine::kRad2Deg;  // a tick's half width
    for (int i = 0; i < ticks; ++i) {
        // Nine ticks from 120 to -120 stand 30 degrees apart; a single tick stays at fromAngle.
        float share = ticks > 1 ? float(i) / float(ticks - 1) : 0;
        float a = fromAngle + (toAngle - fromAngle) * share;
        Color32 c = tinted(i >= ticks - redTicks ? engine::Color{1, 0.25f, 0.2f, 1} : tickColor);
        batch.AddQuad(point(a - half, radius * 0.78f, c), point(a + half, radius * 0.78f, c),
                      point(a + half * 0.8f, radius * 0.95f, c),
                      point(a - half * 0.8f, radius * 0.95f, c));
    }
}
