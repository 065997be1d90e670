#pragma once
// A text label in the world (prices on stands, best scores on boards): drawn
// in the object's XY plane, facing -Z like a quad.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextLayout.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 32;            // glyph pixels the text is rasterised at
    float characterSize = 0.1f;   // world units per ten glyph pixels
    TextAnchor anchor = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
};

}  // namespace engine
