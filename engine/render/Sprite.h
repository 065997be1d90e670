#pragma once
// A rectangle of a texture shown by UI images and sprite renderers.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;  // in texture pixels, from the bottom left
};

class Sprite {
public:
    static std::shared_ptr<Sprite> Create(TexturePtr texture, SpriteRect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture);

    TexturePtr texture;
    SpriteRect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string name;

    // Texture coordinates of the rectangle's corners.
    Vec2 uvMin() const;
    Vec2 uvMax() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
