#include "game/consent/CrossPlatformManager.h"

#include "engine/core/GameObject.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/QuartoEventCategory.h"

engine::Ref<CrossPlatformManager> CrossPlatformManager::instance;
ClassEvent<> CrossPlatformManager::OnStoreInitializeFinished;
ClassEvent<> CrossPlatformManager::OnStoreInitializeSuccessful;
ClassEvent<std::string> CrossPlatformManager::OnStoreInitializeFailed;

int CrossPlatformManager::GetActiveStore() {
    const CrossPlatformManager* manager = instance.get();
    return manager && manager->targetAndroidStore == AndroidStore::AmazonAppStore ? 2 : 1;
}

std::string CrossPlatformManager::StoreName(AndroidStore store) {
    return store == AndroidStore::AmazonAppStore ? "AmazonAppStore" : "GooglePlay";
}

void CrossPlatformManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

// The store needs no set-up on this platform, so it is ready as soon as the facade starts.
void CrossPlatformManager::Start() {
    if (instance.get() != this) return;
    hasInitialized = true;
    std::string store = StoreName(targetAndroidStore);
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::QuartoScripts::APP_STORE, store);
    FirebaseAnalyticsManager::SetUserProperty("app_store", store);
    OnStoreInitializeSuccessful.Invoke();
    OnStoreInitializeFinished.Invoke();
}

void CrossPlatformManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}
