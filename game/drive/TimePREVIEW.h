#pragma once
// The slow-motion pulse of a preview screen: every `repiatEffect` seconds the
// time scale sinks towards 0.1 and the picture turns grey for a moment, then
// both come back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ColorGrading;
}

class TimePREVIEW : public engine::Component {
public:
    static constexpr float kSlowest = 0.1f;
    static constexpr float kSaturationSpeed = 7;  // a second
    static constexpr float kRepeat = 5;           // s between pulses
    static constexpr float kPulse = 0.5f;         // s a pulse holds

    engine::Ref<engine::ColorGrading> colorCorrect;
    float repiatEffect = kRepeat;  // s until the next pulse
    float addSpeed = 3;            // time scale a second
    float inEffect = kPulse;       // s left of the pulse
    bool stopNow = false;          // in a pulse

    void Update() override;
};
