#pragma once
// Layout of a UI object inside its parent's rectangle, in canvas units (the
// 1280 x 720 reference), y up: anchors (0..1 of the parent) pick the reference
// corners, sizeDelta adds to the anchored span, anchoredPosition moves the pivot.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom left and size
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Fills the parent rectangle.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    // The rectangle in canvas units, given the parent's; the object's local
    // scale shrinks or grows it about the pivot.
    UiRect Resolve(const UiRect& parent) const;
    // The rectangle in canvas units, walking up to the canvas.
    UiRect canvasRect() const;
};

}  // namespace engine::ui
