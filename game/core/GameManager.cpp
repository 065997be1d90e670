#include "game/core/GameManager.h"

#include "engine/store/PlayerPrefs.h"
#include "game/core/Keys.h"

using engine::PlayerPrefs;

int GameManager::prim = 0;
int GameManager::sec = 0;
int GameManager::mel = 0;
bool GameManager::randomEquip = false;

void GameManager::loadWeapons() {
    if (!PlayerPrefs::HasKey(Keys::w1)) return;
    prim = PlayerPrefs::GetInt(Keys::w1);
    sec = PlayerPrefs::GetInt(Keys::w2);
    mel = PlayerPrefs::GetInt(Keys::w3);
    randomEquip = PlayerPrefs::GetInt(Keys::randomEquip) == 1;
}

void GameManager::saveWeapons() {
    PlayerPrefs::SetInt(Keys::w1, prim);
    PlayerPrefs::SetInt(Keys::w2, sec);
    PlayerPrefs::SetInt(Keys::w3, mel);
    PlayerPrefs::SetInt(Keys::randomEquip, randomEquip ? 1 : 0);
}
