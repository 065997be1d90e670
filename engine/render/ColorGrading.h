#pragma once
// A full-screen colour effect on what the cameras drew (not on the UI):
// saturation 1 leaves colours alone, 0 turns the picture grey. The first
// active and enabled one applies.
#include "engine/core/Component.h"

namespace engine {

class ColorGrading : public Component {
public:
    float saturation = 1.0f;
};

}  // namespace engine
