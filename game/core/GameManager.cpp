/*
 * Moves the equipped items and the random flag between memory and the settings store as one set,
 * with the presence of the w1 key standing for the whole set.
 */
#include "game/core/GameManager.h"

#include "engine/store/PlayerPrefs.h"
#include "game/core/Keys.h"

using engine::PlayerPrefs;

int GameManager::prim = 0;
int GameManager::sec = 0;
int GameManager::mel = 0;
bool GameManager::randomEquip = false;

void GameManager::loadWeapons() {
    // With nothing saved, the values already in memory stay as they are.
    if (!PlayerPrefs::HasKey(Keys::w1)) return;
    prim = PlayerPrefs::GetIntInRange(Keys::w1, 0, PlayerPrefs::kIntMax, 0);
    sec = PlayerPrefs::GetIntInRange(Keys::w2, 0, PlayerPrefs::kIntMax, 0);
    mel = PlayerPrefs::GetIntInRange(Keys::w3, 0, PlayerPrefs::kIntMax, 0);
    randomEquip = PlayerPrefs::GetInt(Keys::randomEquip) == 1;
}

void GameManager::saveWeapons() {
    // Writing this key is what lets a later loadWeapons read the set.
    PlayerPrefs::SetInt(Keys::w1, prim);
    PlayerPrefs::SetInt(Keys::w2, sec);
    PlayerPrefs::SetInt(Keys::w3, mel);
    PlayerPrefs::SetInt(Keys::randomEquip, randomEquip ? 1 : 0);
}
