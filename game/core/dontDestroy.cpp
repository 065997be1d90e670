#include "game/core/dontDestroy.h"

#include "engine/core/SceneManager.h"

void dontDestroy::Awake() {
    engine::DontDestroyOnLoad(&gameObject());
    if (!load) {
        engine::SceneManager::LoadScene(1);
        load = true;
    }
}
