#include "game/consent/ClickLockManager.h"

engine::Ref<ClickLockManager> ClickLockManager::instance;

void ClickLockManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void ClickLockManager::HideClickLock() {
    ++hides;
}

void ClickLockManager::SkipClickLock() {
    ++skips;
}
