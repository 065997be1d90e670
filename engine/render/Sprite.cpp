/*
 * Builds sprites from a texture and a pixel rectangle, and derives the rectangle's 0..1 texture
 * coordinates from the texture's size at the time of the call.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, SpriteRect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture) {
    // Without a texture the rectangle is 1 x 1 pixel rather than empty. It is worked out before
    // the move below, which empties `texture`.
    SpriteRect r{0, 0, float(texture ? texture->width() : 1), float(texture ? texture->height() : 1)};
    return Create(std::move(texture), r);
}

Vec2 Sprite::uvMin() const {
    if (!texture) return {0, 0};
    return {rect.x / texture->width(), rect.y / texture->height()};
}

Vec2 Sprite::uvMax() const {
    if (!texture) return {1, 1};
    return {(rect.x + rect.width) / texture->width(), (rect.y + rect.height) / texture->height()};
}

}  // namespace engine
