#pragma once
// A visible widget part (image or label). Shown exactly while its object is
// active and it is enabled; raycastTarget makes it catch pointer rays.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DynamicBatch.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // Adds the widget's triangles in screen pixels; `rect` is in pixels too.
    virtual void Paint(DynamicBatch& batch, const UiRect& rect, float scale, float alpha) = 0;
};

}  // namespace engine::ui
