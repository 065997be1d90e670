/*
 * Draws one untextured quad along the direction of the transform's local z angle, so turning the
 * transform is what moves the needle.
 */
#include "game/hud/GaugeNeedle.h"

#include <cmath>

#include "engine/render/DynamicBatch.h"
#include "engine/ui/RectTransform.h"

using engine::BatchVertex;
using engine::Vec2;

void GaugeNeedle::Paint(engine::DynamicBatch& batch, const engine::ui::UiRect& r, float scale,
                        float alpha) {
    engine::Color tint = color;
    tint.a *= alpha;
    engine::Color32 c = engine::ToColor32(tint);
    float turn = transform().localEulerAngles().z * engine::kDeg2Rad;
    Vec2 along{-std::sin(turn), std::cos(turn)};
    Vec2 across{along.y, -along.x};
    Vec2 hub{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float reach = r.height * 0.5f;
    auto at = [&](float forward, float side) {
        Vec2 p = hub + along * (forward * reach) + across * (side * width * scale * 0.5f);
        return BatchVertex{{p.x, p.y, 0}, {0.5f, 0.5f}, c};
    };
    batch.SetTexture(nullptr);
    // The sides shrink from 1 at the tail to 0.25 at the tip: width 7 at scale 1 narrows from 7
    // units to 1.75.
    batch.AddQuad(at(-tail, -1), at(-tail, 1), at(length, 0.25f), at(length, -0.25f));
}
