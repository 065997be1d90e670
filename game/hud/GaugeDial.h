#pragma once
// A round gauge face: a disc with tick marks from one angle to another (the
// needle's angles: 0 up, positive anticlockwise), the last ticks in red.
#include "engine/ui/Graphic.h"

class GaugeDial : public engine::ui::Graphic {
public:
    float fromAngle = 120, toAngle = -120;  // degrees
    int ticks = 9;
    int redTicks = 0;  // the last ticks painted red (a rev counter's red line)
    engine::Color tickColor{1, 1, 1, 0.9f};

    void Paint(engine::DynamicBatch& batch, const engine::ui::UiRect& rect, float scale,
               float alpha) override;
};
