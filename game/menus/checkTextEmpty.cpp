/*
 * Polls the label every frame, and does nothing unless both references are set.
 */
#include "game/menus/checkTextEmpty.h"

#include "engine/ui/Text.h"

void checkTextEmpty::Update() {
    if (target && thistext) thistext->setEnabled(!target->text.empty());
}
