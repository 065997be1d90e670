/*
 * Hands the scene name straight to the engine's scene manager.
 */
#include "game/core/LevelLoader.h"

#include "engine/core/SceneManager.h"

void LevelLoader::LoadLevel(const std::string& levelName) {
    engine::SceneManager::LoadScene(levelName);
}
