#pragma once
// A full-screen colour effect on what the cameras drew (not on the UI). First
// the red, green and blue curves: each channel's output rises in a straight
// line from 0 to its level at full input (1 leaves the channel alone, 1.2
// brightens it, 0.8 darkens it). Then the saturation: 1 leaves colours alone,
// 0 turns the picture grey. The first active and enabled one applies.
#include <cmath>

#include "engine/core/Component.h"

namespace engine {

class ColorGrading : public Component {
public:
    float saturation = 1.0f;
    float redLevel = 1.0f, greenLevel = 1.0f, blueLevel = 1.0f;

    // Whether the effect leaves the picture as it is (then it is not drawn at all).
    bool leavesPictureAlone() const {
        auto one = [](float v) { return std::fabs(v - 1.0f) <= 1e-4f; };
        return one(saturation) && one(redLevel) && one(greenLevel) && one(blueLevel);
    }
};

}  // namespace engine
