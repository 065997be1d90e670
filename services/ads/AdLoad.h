#pragma once
// One load on the local test network, shared by every ad format: checks the ad
// unit id, looks up how the unit answers (ad_network.json), records the
// request and schedules the answer after the unit's latency.
#include <functional>
#include <optional>
#include <string>

#include "services/ads/AdError.h"
#include "services/ads/AdNetworkConfig.h"
#include "services/ads/AdRequest.h"
#include "services/ads/ResponseInfo.h"

namespace services::ads {

struct LoadOutcome {
    std::string adUnitId;
    AdUnitBehaviour behaviour;
    ResponseInfo response;             // of a fill
    std::optional<LoadAdError> error;  // set when the load failed
};

// "ca-app-pub-" then 16 digits, "/" and 10 digits.
bool IsValidAdUnitId(const std::string& adUnitId);

// `onMain` runs on the main thread when the answer is due, `onWorker` right after on the SDK's
// thread. Call on the main thread.
void ScheduleLoad(const std::string& format, const std::string& adUnitId, const AdRequest& request,
                  std::function<void(const LoadOutcome&)> onMain,
                  std::function<void(const LoadOutcome&)> onWorker);

}  // namespace services::ads
