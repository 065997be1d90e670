#pragma once
// The platform facade: names the store this build targets and tells the SDK components
// when the store is set up. Desktop builds target Google Play.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/consent/ClassEvent.h"

enum class AndroidStore { GooglePlay, AmazonAppStore };

class CrossPlatformManager : public engine::Component {
public:
    static engine::Ref<CrossPlatformManager> instance;

    AndroidStore targetAndroidStore = AndroidStore::GooglePlay;
    bool hasInitialized = false;

    static ClassEvent<> OnStoreInitializeFinished;
    static ClassEvent<> OnStoreInitializeSuccessful;
    static ClassEvent<std::string> OnStoreInitializeFailed;

    // 2 (Amazon) for the Amazon Appstore, else 1 (Google Play); 1 without a facade.
    static int GetActiveStore();
    static std::string StoreName(AndroidStore store);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
