#pragma once
// What the three full-screen formats share: the advert a load produced, its
// events, one show as a "Test Ad" page, and destroy. Set the events before
// Show; the SDK calls them on its own thread. An advert shows once.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "services/ads/AdError.h"
#include "services/ads/AdNetworkConfig.h"
#include "services/ads/AdRequest.h"
#include "services/ads/AdValue.h"
#include "services/ads/ResponseInfo.h"
#include "services/ads/Reward.h"

namespace services::ads {

class TestAdPage;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Format { Interstitial, Rewarded, RewardedInterstitial };

    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void(const AdValue&)> OnAdPaid;

    Format GetFormat() const { return format_; }
    const std::string& GetAdUnitID() const { return adUnitId_; }
    const ResponseInfo& GetResponseInfo() const { return response_; }
    // Not shown yet and not destroyed.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    // Its page is on screen.
    bool IsShowing() const;
    // Takes the page down if it is up; no further events reach the app.
    void Destroy();

    static const char* FormatName(Format format);  // "interstitial", ...

protected:
    FullScreenAd(Format format, std::string adUnitId, ResponseInfo response,
                 AdUnitBehaviour behaviour);

    // Shows the page; the rewarded formats pass the callback that hears the reward (or none).
    void ShowPage(std::function<void(std::optional<Reward>)> rewardCallback);

    template <class T>
    using LoadCallback = std::function<void(std::shared_ptr<T>, std::optional<LoadAdError>)>;
    template <class T>
    static void LoadFormat(Format format, const std::string& adUnitId, const AdRequest& request,
                           LoadCallback<T> callback);

private:
    // Runs `event` on the SDK's thread unless the advert was destroyed by then.
    void Deliver(std::function<void(FullScreenAd&)> event);

    Format format_;
    std::string adUnitId_;
    ResponseInfo response_;
    AdUnitBehaviour behaviour_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
    engine::Ref<TestAdPage> page_;
};

}  // namespace services::ads
