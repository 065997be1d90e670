/*
 * Goes through the LevelLoader when one is set, else loads directly.
 */
#include "game/core/loadinInit.h"

#include "engine/core/SceneManager.h"

void loadinInit::Start() {
    if (loader)
        loader->LoadLevel(LevelName);
    else
        engine::SceneManager::LoadScene(LevelName);
}
