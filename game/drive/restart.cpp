#include "game/drive/restart.h"

#include "engine/core/SceneManager.h"

void restart::RestartLevel() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}
