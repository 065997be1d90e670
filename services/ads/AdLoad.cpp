/*
 * Runs one ad load against the simulated network. The ad unit id is checked first, then the unit's
 * configured behaviour and the device's connectivity decide between a fill and an error. That
 * result is settled at the time of the call; only its delivery waits for the latency. Both
 * callbacks read the same shared outcome, the main-thread one before the worker one.
 */
#include "services/ads/AdLoad.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/ads/MobileAdsRuntime.h"

namespace services::ads {
namespace {

constexpr const char* kAdMobAdapter = "com.google.ads.mediation.admob.AdMobAdapter";
constexpr const char* kMediationAdapters[] = {
    "com.google.ads.mediation.chartboost.ChartboostMediationAdapter",
    "com.google.ads.mediation.mintegral.MintegralMediationAdapter",
    "com.google.ads.mediation.videonetwork.VideoNetworkMediationAdapter",
};

// Tells whether `count` characters from `from` are all decimal digits. A range that runs past the
// end is false, so the loop never indexes outside the text.
bool Digits(const std::string& text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// Numbers responses from test-response-000001 upwards; the atomic counter keeps ids distinct even
// when calls come from several threads.
std::string ResponseId() {
    static std::atomic<int> next{1};
    char id[32];
    std::snprintf(id, sizeof id, "test-response-%06d", next++);
    return id;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

}  // namespace

// The length test comes first and makes the later indexing valid. With the 11-character prefix an
// id has 38 characters: digits at 11 to 26, the slash at 27, digits at 28 to 37.
bool IsValidAdUnitId(const std::string& id) {
    static const std::string prefix = "ca-app-pub-";
    return id.size() == prefix.size() + 27 && id.compare(0, prefix.size(), prefix) == 0 &&
           Digits(id, prefix.size(), 16) && id[prefix.size() + 16] == '/' &&
           Digits(id, prefix.size() + 17, 10);
}

void ScheduleLoad(const std::string& format, const std::string& adUnitId, const AdRequest& request,
                  std::function<void(const LoadOutcome&)> onMain,
                  std::function<void(const LoadOutcome&)> onWorker) {
    MobileAdsRuntime& sdk = MobileAdsRuntime::Get();
    // Shared because both scheduled callbacks outlive this call and need the same result.
    auto outcome = std::make_shared<LoadOutcome>();
    outcome->adUnitId = adUnitId;
    // Stays zero for a refused id, so its error is still delivered through the scheduler but
    // without latency.
    double delay = 0;
    if (!IsValidAdUnitId(adUnitId)) {
        // Refused before it reaches the network: no response at all.
        engine::Debug::LogError("Ads SDK: " + format + " request refused: \"" + adUnitId +
                                "\" is not an ad unit id");
        outcome->error = LoadAdError(
            1, "Invalid request. Cannot determine request type. Is your ad unit id correct?",
            std::nullopt);
    } else {
        outcome->behaviour = sdk.Network().For(adUnitId);
        delay = outcome->behaviour.latencyMs / 1000.0;
        sdk.Record({format, adUnitId, sdk.Now(), request, MediationConsent::Current(),
                    sdk.GetRequestConfiguration()});
        engine::Debug::Log("Ads SDK: " + format + " request for " + adUnitId + " at " +
                           Seconds(sdk.Now()) + " s real time");
        std::string id = ResponseId();
        // Tested before the fill setting, so a unit configured to fill still fails with code 2
        // while offline. The unit's latency applies here too.
        if (engine::Application::internetReachability() == 0) {
            outcome->error = LoadAdError(2, AdError::MessageFor(2), ResponseInfo(id, "", {}));
        } else if (!outcome->behaviour.fill) {
            // A configured failure lists every adapter as tried, each with the same message as the
            // error itself.
            int code = outcome->behaviour.errorCode;
            std::vector<ResponseInfo::AdapterResponse> tried;
            tried.push_back({kAdMobAdapter, AdError::MessageFor(code), 0});
            for (const char* adapter : kMediationAdapters)
                tried.push_back({adapter, AdError::MessageFor(code), 0});
            outcome->error = LoadAdError(code, AdError::MessageFor(code),
                                         ResponseInfo(id, "", std::move(tried)));
        } else {
            outcome->response = ResponseInfo(id, kAdMobAdapter, {{kAdMobAdapter, "", 0}});
        }
    }
    // Copied because `format` is a reference that may no longer be valid when the callback runs.
    std::string name = format;
    sdk.Schedule(
        delay,
        [outcome, name, onMain = std::move(onMain)] {
            // A refused id has an error without a response and was logged above, so it is not
            // logged a second time here.
            if (outcome->error && outcome->error->GetResponseInfo())
                engine::Debug::Log("Ads SDK: " + name + " " + outcome->adUnitId +
                                   " failed: " + outcome->error->GetMessage() + " (code " +
                                   std::to_string(outcome->error->GetCode()) + ")");
            else if (!outcome->error)
                engine::Debug::Log("Ads SDK: " + name + " " + outcome->adUnitId + " filled");
            if (onMain) onMain(*outcome);
        },
        [outcome, onWorker = std::move(onWorker)] {
            if (onWorker) onWorker(*outcome);
        });
}

}  // namespace services::ads
