/*
 * Flips an image between two colours by comparing its current one; any third colour becomes `col`.
 */
#include "game/props/ChangeColorOnEnter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void ChangeColorOnEnter::changecolor() {
    auto* image = gameObject().GetComponent<engine::ui::Image>();
    if (!image) return;
    image->color = image->color == col ? engine::Color::white() : col;
}
