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
    if (!completeAtOnce) {
        pending_ = std::move(onCompleteCallback);
        return;
    }
    if (onCompleteCallback) onCompleteCallback();
}

void PersonalisationManager::CompletePendingFlow() {
    auto done = std::move(pending_);
    pending_ = nullptr;
    if (done) done();
}

void PersonalisationManager::OnContinueButtonClicked() {}
