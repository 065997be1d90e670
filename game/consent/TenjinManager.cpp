/*
 * Keeps the first TenjinManager as the shared instance; a later one removes itself.
 */
#include "game/consent/TenjinManager.h"

#include "engine/core/GameObject.h"

engine::Ref<TenjinManager> TenjinManager::instance;

void TenjinManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void TenjinManager::OnDestroy() {
    // A duplicate being destroyed must not clear the surviving one's reference.
    if (instance.get() == this) instance = nullptr;
}
