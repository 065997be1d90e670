#pragma once
// A gauge's needle: a tapered bar about the centre of its rectangle, turned by
// its transform's local z angle (0 points up, positive turns anticlockwise),
// with a short tail behind the hub.
#include "engine/ui/Graphic.h"

class GaugeNeedle : public engine::ui::Graphic {
public:
    float length = 0.9f;  // share of the rectangle's half height from the hub to the tip
    float tail = 0.18f;   // share behind the hub
    float width = 7.0f;   // canvas units at the hub

    void Paint(engine::DynamicBatch& batch, const engine::ui::UiRect& rect, float scale,
               float alpha) override;
};
