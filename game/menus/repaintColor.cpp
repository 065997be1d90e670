/*
 * Polls the shared colour each Update, so no change notification is needed.
 */
#include "game/menus/repaintColor.h"

#include "engine/ui/Image.h"
#include "game/menus/SelectColor.h"

void repaintColor::Update() {
    if (img) img->color = SelectColor::col;
}
