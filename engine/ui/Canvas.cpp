/*
 * Derives the canvas scale and root rectangle from the current screen size, and finds nested
 * canvases by walking up the parents.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine::ui {

float Canvas::ScaleFor(int w, int h, float match) {
    // At least 1 pixel, so the logarithm stays finite.
    float lw = std::log2(float(std::max(w, 1)) / kReferenceWidth);
    float lh = std::log2(float(std::max(h, 1)) / kReferenceHeight);
    // 2560 x 720 at match 0.5 blends logs 1 and 0 into 0.5: scale 1.41.
    return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

float Canvas::scaleFactor() const {
    return ScaleFor(Screen::width(), Screen::height(), matchWidthOrHeight);
}

UiRect Canvas::rootRect() const {
    float s = scaleFactor();
    return {0, 0, Screen::width() / s, Screen::height() / s};
}

bool Canvas::isRoot() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine::ui
