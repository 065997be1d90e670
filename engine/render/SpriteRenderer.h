#pragma once
// A sprite in the world, in the object's XY plane: its size is the sprite's
// pixel size divided by its pixels per unit. Drawn blended, after opaque geometry.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
};

}  // namespace engine
