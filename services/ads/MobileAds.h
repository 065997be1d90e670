#pragma once
// The ads SDK's entry points: initialisation with the mediation adapters'
// statuses, the request configuration, the pause-on-background switch and the
// ad inspector. Call them on the main thread; their answers come on the SDK's
// thread.
#include <functional>
#include <optional>
#include <vector>

#include "services/ads/AdError.h"
#include "services/ads/InitializationStatus.h"
#include "services/ads/MobileAdsRuntime.h"
#include "services/ads/RequestConfiguration.h"

namespace services::ads {

class MobileAds {
public:
    // The mediation adapters' class names, in the order the SDK starts them.
    static constexpr const char* kChartboostAdapter =
        "com.google.ads.mediation.chartboost.ChartboostMediationAdapter";
    static constexpr const char* kMintegralAdapter =
        "com.google.ads.mediation.mintegral.MintegralMediationAdapter";
    static constexpr const char* kVideoNetworkAdapter =
        "com.google.ads.mediation.videonetwork.VideoNetworkMediationAdapter";

    static void Initialize(std::function<void(const InitializationStatus&)> initCompleteAction);
    static bool IsInitialized();
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    static void SetiOSAppPauseOnBackground(bool pause);
    // Opens the inspector page on a test device; the callback hears an error or none.
    static void OpenAdInspector(std::function<void(std::optional<AdError>)> callback);

    // What was requested so far (tools and tests).
    static std::vector<AdLoadRecord> LoadRecords();
    // Returns once the SDK's thread has delivered what it was handed.
    static void WaitIdle();
    // A fresh SDK: nothing pending, nothing initialised (tests; the end of the program).
    static void Reset();
};

}  // namespace services::ads
