#pragma once
// The platform facade: names the store the build targets, reports it to
// analytics once per run and tells the SDK components when the store is set
// up. An Android build targets Google Play or the Amazon Appstore (level data);
// every other build runs the purchasing package's test store, which takes the
// Google Play ids.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/consent/ClassEvent.h"

enum class AndroidStore { GooglePlay, AmazonAppStore };

class CrossPlatformManager : public engine::Component {
public:
    static constexpr const char* kTestStoreName = "TestStore";

    static engine::Ref<CrossPlatformManager> instance;

    AndroidStore targetAndroidStore = AndroidStore::GooglePlay;
    bool hasInitialized = false;

    static ClassEvent<> OnStoreInitializeFinished;
    static ClassEvent<> OnStoreInitializeSuccessful;
    static ClassEvent<std::string> OnStoreInitializeFailed;

    // 2 (Amazon) for the Amazon Appstore, else 1 (Google Play); 1 without a facade.
    static int GetActiveStore();
    // The store's enumeration name: "GooglePlay" or "AmazonAppStore" on Android, else the
    // test store's, "TestStore".
    static std::string GetActiveStoreName();
    static std::string StoreName(AndroidStore store);
    static std::string GetCleanStoreName(bool unused = false);
    // The service bootstrap's unique game identifier.
    static std::string GetUniversalPackageName();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnInitializeFailed(const std::string& error);

    // The class-level events back to those of a fresh process (tests start several runs).
    static void ResetClassState();
};
