/*
 * Opens the name prompt once, then stores a key that stops it on later runs.
 */
#include "game/menus/SetNameFirst.h"

#include "engine/store/PlayerPrefs.h"
#include "game/core/Keys.h"
#include "game/menus/MultiplayerMenu.h"

void SetNameFirst::Awake() {
    if (engine::PlayerPrefs::HasKey(Keys::nameFirst)) return;
    if (menu) menu->openName();
    engine::PlayerPrefs::SetInt(Keys::nameFirst, 1);
}
