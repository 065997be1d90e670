/*
 * Holds the one live instance and answers questions about the store from its level setting, taking
 * Google Play when there is no instance. Awake claims the instance, Start reports the store to
 * analytics and raises the events, and OnDestroy gives the instance up. A failure goes through
 * OnInitializeFailed, and both outcomes end with OnStoreInitializeFinished.
 */
#include "game/consent/CrossPlatformManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdMob_Manager.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/QuartoEventCategory.h"

engine::Ref<CrossPlatformManager> CrossPlatformManager::instance;
ClassEvent<> CrossPlatformManager::OnStoreInitializeFinished;
ClassEvent<> CrossPlatformManager::OnStoreInitializeSuccessful;
ClassEvent<std::string> CrossPlatformManager::OnStoreInitializeFailed;

void CrossPlatformManager::ResetClassState() {
    instance = nullptr;
    OnStoreInitializeFinished.Clear();
    OnStoreInitializeSuccessful.Clear();
    OnStoreInitializeFailed.Clear();
}

int CrossPlatformManager::GetActiveStore() {
    const CrossPlatformManager* manager = instance.get();
    return manager && manager->targetAndroidStore == AndroidStore::AmazonAppStore ? 2 : 1;
}

std::string CrossPlatformManager::GetActiveStoreName() {
    // The level setting counts on Android only; elsewhere it is not even read.
    if (AdMob_Manager::platform != AdMob_Manager::RuntimePlatform::Android) return kTestStoreName;
    const CrossPlatformManager* manager = instance.get();
    return StoreName(manager ? manager->targetAndroidStore : AndroidStore::GooglePlay);
}

std::string CrossPlatformManager::StoreName(AndroidStore store) {
    return store == AndroidStore::AmazonAppStore ? "AmazonAppStore" : "GooglePlay";
}

std::string CrossPlatformManager::GetCleanStoreName(bool) {
    return GetActiveStore() == 1 ? "Play Store" : "App Store";
}

std::string CrossPlatformManager::GetUniversalPackageName() {
    const FirebaseManager* bootstrap = FirebaseManager::instance.get();
    // Callers get an empty string while there is no FirebaseManager instance.
    return bootstrap ? bootstrap->uniqueGameIdentifier : "";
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
    // A duplicate that Awake turned away must not report the store a second time.
    if (instance.get() != this) return;
    // Set before the events, so a listener that reads it already sees true.
    hasInitialized = true;
    std::string store = GetActiveStoreName();
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::QuartoScripts::APP_STORE, store);
    FirebaseAnalyticsManager::SetUserProperty("app_store", store);
    OnStoreInitializeSuccessful.Invoke();
    OnStoreInitializeFinished.Invoke();
}

void CrossPlatformManager::OnInitializeFailed(const std::string& error) {
    engine::Debug::LogError("Store Initialization Failed - " + error);
    OnStoreInitializeFailed.Invoke(error);
    OnStoreInitializeFinished.Invoke();
}

void CrossPlatformManager::OnDestroy() {
    // A duplicate going away must leave the live instance in place.
    if (instance.get() == this) instance = nullptr;
}
