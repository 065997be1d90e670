/*
 * Marks its object persistent before asking for the loading scene, so the load spares it.
 */
#include "game/core/dontDestroy.h"

#include "engine/core/SceneManager.h"
#include "game/core/GameConstants.h"

void dontDestroy::Awake() {
    engine::DontDestroyOnLoad(&gameObject());
    if (!load) {
        engine::SceneManager::LoadScene(SceneIndex::kLoading);
        load = true;
    }
}
