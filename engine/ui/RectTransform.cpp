/*
 * Computes a widget's rectangle in canvas units by recursion: canvasRect gets the parent's
 * rectangle first, up to the root canvas, and Resolve places the widget inside it. A parent with
 * neither a RectTransform nor a Canvas ends the climb, and the reference size is used.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

UiRect RectTransform::Resolve(const UiRect& p) const {
    float x0 = p.x + p.width * anchorMin.x, x1 = p.x + p.width * anchorMax.x;
    float y0 = p.y + p.height * anchorMin.y, y1 = p.y + p.height * anchorMax.y;
    float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
    // The pivot sits at the anchors' reference point plus anchoredPosition.
    float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    Vec3 s = transform().localScale();
    // Scaling the size before the pivot offset is taken keeps the pivot in place: a pivot of 0.5
    // at 640 with width 100 and scale 2 spans 540 to 740.
    w *= s.x;
    h *= s.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

UiRect RectTransform::canvasRect() const {
    Transform* parent = transform().parent();
    if (auto* canvas = gameObject().GetComponent<Canvas>(); canvas && canvas->isRoot())
        return canvas->rootRect();
    UiRect parentRect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    if (parent) {
        if (auto* prt = parent->gameObject().GetComponent<RectTransform>())
            parentRect = prt->canvasRect();
        else if (auto* c = parent->gameObject().GetComponent<Canvas>())
            parentRect = c->rootRect();
    }
    return Resolve(parentRect);
}

}  // namespace engine::ui
