/*
 * Copies one label's text to another every frame, changed or not.
 */
#include "game/menus/CopyText.h"

#include "engine/ui/Text.h"

void CopyText::Update() {
    if (Copy && cur) cur->text = Copy->text;
}
