/*
 * Turns a pickup id into a popup copied from the label template, refusing ids outside the three
 * lines.
 */
#include "game/drive/PickUpManager.h"

#include "engine/ui/Text.h"
#include "game/drive/ScorePopup.h"

engine::GameObject* PickUpManager::showPick(int id) {
    static const char* const kLines[] = {"Pick Up Ammo", "Pick Up Health", "Pick Up Coin"};
    if (id < 0 || id >= 3 || !textPick) return nullptr;
    return scorepopup::Spawn(*textPick, kLines[id], textPick->color);
}
