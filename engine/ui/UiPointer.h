#pragma once
// What the UI needs from a pointer (mouse or a touch), so it stays apart from
// the input module: positions are screen pixels from the bottom left, y up.
#include "engine/core/Math.h"

namespace engine::ui {

class UiPointer {
public:
    virtual ~UiPointer() = default;
    virtual void PointerDown(Vec2 screen) = 0;
    virtual void PointerMove(Vec2 screen) = 0;
    virtual void PointerUp(Vec2 screen) = 0;
};

}  // namespace engine::ui
