#include "game/consent/PersonalisationManager.h"

engine::Ref<PersonalisationManager> PersonalisationManager::instance;

void PersonalisationManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void PersonalisationManager::DoAuthFlow(std::function<void()> onCompleteCallback, bool,
                                        const std::string&) {
    ++flowsRun;
    if (onCompleteCallback) onCompleteCallback();
}

void PersonalisationManager::OnContinueButtonClicked() {}
