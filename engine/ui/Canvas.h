#pragma once
// The root of a UI: a rectangle of canvas units scaled to the screen. The
// reference is 1280 x 720; the scale blends matching the width and matching
// the height (match 0.5, in log space), so any window shape keeps the layout.
// The canvas's size in canvas units is the screen size divided by the scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    int sortingOrder = 0;
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height

    static float ScaleFor(int screenWidth, int screenHeight, float match = 0.5f);
    float scaleFactor() const;
    // The whole canvas in canvas units (origin bottom left).
    UiRect rootRect() const;
    // A canvas on a child of another canvas is a nested one: it draws with its parent.
    bool isRoot() const;
};

}  // namespace engine::ui
