#include "game/consent/PersonalisationManager.h"

#include "game/ads/AdMob_Manager.h"
#include "game/native/QuartoCore.h"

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
    AuthRequestsComplete();
    if (onCompleteCallback) onCompleteCallback();
}

void PersonalisationManager::CompletePendingFlow() {
    auto done = std::move(pending_);
    pending_ = nullptr;
    AuthRequestsComplete();
    if (done) done();
}

void PersonalisationManager::AuthRequestsComplete() {
    // However the flow ends, the adverts start once (never on a television).
    AdMob_Manager* ads = AdMob_Manager::instance.get();
    if (ads && !ads->hasAdMobInitializeBeenCalled && !QuartoCore::IsAndroidTV())
        ads->InitializeAdMob();
}

void PersonalisationManager::OnContinueButtonClicked() {}
