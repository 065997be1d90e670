/*
 * Leaves the pause panel first, when one is set, then loads the active scene again.
 */
#include "game/drive/restart.h"

#include "engine/core/SceneManager.h"
#include "game/drive/pauseMenu.h"

void restart::RestartLevel() {
    if (pause) pause->LeaveForLoad();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}
