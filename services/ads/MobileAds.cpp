/*
 * Forwards the app's calls to the shared MobileAdsRuntime and adds the two flows that need more:
 * initialisation and opening the ad inspector. Both do their work on the main thread and schedule
 * the app's callback for the SDK's thread. Initialisation marks the runtime ready after a
 * configured delay and builds the adapter statuses, which keep asking the runtime and so can
 * change after the report.
 */
#include "services/ads/MobileAds.h"

#include "engine/core/Log.h"
#include "services/ads/AdInspectorPage.h"
#include "services/ads/AdNetworkConfig.h"

namespace services::ads {
namespace {

struct AdapterInfo {
    const char* className;
    const char* shortName;
};
constexpr AdapterInfo kAdapters[] = {
    {MobileAds::kChartboostAdapter, "chartboost"},
    {MobileAds::kMintegralAdapter, "mintegral"},
    {MobileAds::kVideoNetworkAdapter, "videonetwork"},
};

}  // namespace

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> initCompleteAction) {
    MobileAdsRuntime& sdk = MobileAdsRuntime::Get();
    AdNetworkConfig network = sdk.Network();
    std::map<std::string, int> readyMs;
    for (const AdapterInfo& a : kAdapters)
        readyMs[a.shortName] = network.AdapterReadyMs(a.shortName);
    engine::Debug::Log(
        "Ads SDK: initialising with the Chartboost, Mintegral and video network "
        "adapters");
    // A box shared by the two steps: the main-thread step fills it, then the SDK's thread reads
    // it.
    auto status = std::make_shared<std::optional<InitializationStatus>>();
    sdk.Schedule(
        network.initLatencyMs / 1000.0,
        [status, readyMs] {
            MobileAdsRuntime& sdk = MobileAdsRuntime::Get();
            // Must come before the AdapterReady calls below, which answer false until the runtime
            // is initialised.
            sdk.MarkInitialised(sdk.Now(), readyMs);
            std::vector<InitializationStatus::Entry> entries;
            for (const AdapterInfo& a : kAdapters) {
                // An adapter with a delay of 0 is ready at once and reports latency 0. With a
                // delay of 800 it reports latency 800, and its state turns to Ready when the frame
                // clock is 0.8 seconds further on. The description and latency stay as they were
                // at the report.
                bool ready = sdk.AdapterReady(a.shortName);
                std::string shortName = a.shortName;
                entries.emplace_back(
                    a.className,
                    AdapterStatus(ready ? "Initialized." : "Initializing.",
                                  ready ? 0 : readyMs.at(shortName), [shortName] {
                                      return MobileAdsRuntime::Get().AdapterReady(shortName)
                                                 ? AdapterState::Ready
                                                 : AdapterState::NotReady;
                                  }));
            }
            *status = InitializationStatus(std::move(entries));
        },
        [status, initCompleteAction = std::move(initCompleteAction)] {
            if (initCompleteAction && *status) initCompleteAction(**status);
        });
}

bool MobileAds::IsInitialized() {
    return MobileAdsRuntime::Get().Initialised();
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    MobileAdsRuntime::Get().SetRequestConfiguration(configuration);
}

RequestConfiguration MobileAds::GetRequestConfiguration() {
    return MobileAdsRuntime::Get().GetRequestConfiguration();
}

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    MobileAdsRuntime::Get().pauseOnBackground = pause;
}

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdError>)> callback) {
    MobileAdsRuntime& sdk = MobileAdsRuntime::Get();
    std::optional<AdError> error;
    // The first check that fails decides the error, so the order here is the order of precedence.
    if (!sdk.Initialised())
        error = AdError(0, "The Mobile Ads SDK is not initialized.");
    else if (sdk.GetRequestConfiguration().testDeviceIds.empty())
        error = AdError(2, "Ad inspector cannot be opened because the device is not in test mode.");
    else if (AdInspectorPage::IsOpen())
        error = AdError(3, "The ad inspector is already open.");
    if (!error) {
        engine::Transform* overlay = sdk.Overlay();
        if (overlay)
            AdInspectorPage::Create(*overlay);
        else
            error = AdError(0, "There is no screen to open the ad inspector on.");
    }
    // Queued even though the answer is already known, so the callback runs on the SDK's thread and
    // not inside this call.
    sdk.Schedule(0, {}, [callback = std::move(callback), error] {
        if (callback) callback(error);
    });
}

std::vector<AdLoadRecord> MobileAds::LoadRecords() {
    return MobileAdsRuntime::Get().Records();
}

void MobileAds::WaitIdle() {
    MobileAdsRuntime::Get().WaitIdle();
}

void MobileAds::Reset() {
    MobileAdsRuntime::Reset();
}

}  // namespace services::ads
