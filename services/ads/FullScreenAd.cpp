/*
 * Carries a full-screen advert from load to close. LoadFormat builds the advert on the main thread
 * and hands it to the app on the SDK's thread; each format's Show then goes through ShowPage,
 * which puts up a TestAdPage and turns the page's callbacks into app events. Those events pass
 * through Deliver, which drops them once the advert is destroyed. An advert must be owned by a
 * shared_ptr, since queued work holds it through shared_from_this.
 */
#include "services/ads/FullScreenAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/ads/AdLoad.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/MobileAdsRuntime.h"
#include "services/ads/RewardedAd.h"
#include "services/ads/RewardedInterstitialAd.h"
#include "services/ads/TestAdPage.h"

namespace services::ads {

FullScreenAd::FullScreenAd(Format format, std::string adUnitId, ResponseInfo response,
                           AdUnitBehaviour behaviour)
    : format_(format),
      adUnitId_(std::move(adUnitId)),
      response_(std::move(response)),
      behaviour_(std::move(behaviour)) {}

const char* FullScreenAd::FormatName(Format format) {
    switch (format) {
        case Format::Interstitial:
            return "interstitial";
        case Format::Rewarded:
            return "rewarded";
        case Format::RewardedInterstitial:
            return "rewarded_interstitial";
    }
    return "unknown";
}

bool FullScreenAd::IsShowing() const {
    return static_cast<bool>(page_);
}

// The flag goes up first, so events already queued by Deliver find it set and are dropped. With no
// page up, setting the flag is the whole effect.
void FullScreenAd::Destroy() {
    destroyed_ = true;
    if (TestAdPage* page = page_.get()) engine::Destroy(&page->gameObject());
    page_ = nullptr;
}

// The captured shared_ptr keeps the advert alive until the event has run. The destroyed flag is
// tested at that moment rather than now, so a Destroy made in between still silences the event.
void FullScreenAd::Deliver(std::function<void(FullScreenAd&)> event) {
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    MobileAdsRuntime::Get().Schedule(0, {}, [self, event = std::move(event)] {
        if (!self->destroyed_) event(*self);
    });
}

void FullScreenAd::ShowPage(std::function<void(std::optional<Reward>)> rewardCallback) {
    if (!CanShowAd()) {
        std::string why =
            destroyed_ ? "The ad has been destroyed." : "The ad has already been shown.";
        std::shared_ptr<FullScreenAd> self = shared_from_this();
        // Goes to Schedule directly because Deliver would drop the failure for an advert that has
        // been destroyed.
        MobileAdsRuntime::Get().Schedule(0, {}, [self, why] {
            if (self->OnAdFullScreenContentFailed)
                self->OnAdFullScreenContentFailed(AdError(1, why));
        });
        return;
    }
    engine::Transform* overlay = MobileAdsRuntime::Get().Overlay();
    if (!overlay) {
        engine::Debug::LogError("Ads SDK: no world to show the advert in");
        return;
    }
    // Set after the overlay check, so an advert that found no world to show in can still be shown
    // later.
    shown_ = true;
    bool rewarded = format_ != Format::Interstitial;
    TestAdPage::Setup setup;
    setup.formatName = format_ == Format::Interstitial ? "Interstitial"
                       : format_ == Format::Rewarded   ? "Rewarded"
                                                       : "Rewarded interstitial";
    setup.adUnitId = adUnitId_;
    setup.rewarded = rewarded;
    setup.rewardSeconds = behaviour_.rewardSeconds;
    setup.reward = {behaviour_.rewardType, behaviour_.rewardAmount};
    // The page keeps the advert alive while it is up.
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    // Shared by both callbacks below: the first sets it when the reward is earned, the second
    // reads it on closing.
    auto earned = std::make_shared<bool>(false);
    Reward reward = setup.reward;
    setup.onRewardEarned = [self, earned, reward, rewardCallback] {
        *earned = true;
        self->Deliver([rewardCallback, reward](FullScreenAd&) {
            if (rewardCallback) rewardCallback(reward);
        });
    };
    setup.onClosed = [self, earned, rewarded, rewardCallback] {
        // Cleared before the event is queued, so IsShowing is already false when the app hears of
        // the closing.
        self->page_ = nullptr;
        self->Deliver([earned, rewarded, rewardCallback](FullScreenAd& ad) {
            // A rewarded advert closed early answers std::nullopt here and then reports the
            // closing; one whose reward was earned has the flag set and reports the closing alone.
            if (rewarded && !*earned && rewardCallback) rewardCallback(std::nullopt);
            if (ad.OnAdFullScreenContentClosed) ad.OnAdFullScreenContentClosed();
        });
    };
    engine::Debug::Log(std::string("Ads SDK: showing ") + FormatName(format_) + " " + adUnitId_);
    page_ = TestAdPage::Create(*overlay, std::move(setup));
    AdValue value{AdValue::PrecisionType::Precise, behaviour_.valueMicros, "USD"};
    // One queued event makes the three calls, so their order is fixed: opened, impression, paid.
    Deliver([value](FullScreenAd& ad) {
        if (ad.OnAdFullScreenContentOpened) ad.OnAdFullScreenContentOpened();
        if (ad.OnAdImpressionRecorded) ad.OnAdImpressionRecorded();
        if (ad.OnAdPaid) ad.OnAdPaid(value);
    });
}

template <class T>
void FullScreenAd::LoadFormat(Format format, const std::string& adUnitId, const AdRequest& request,
                              LoadCallback<T> callback) {
    // The advert is made on the main thread, then handed to the app on the SDK's thread.
    auto made = std::make_shared<std::shared_ptr<T>>();
    ScheduleLoad(
        FormatName(format), adUnitId, request,
        [made, format](const LoadOutcome& o) {
            // Plain new, because the constructor is protected and std::make_shared could not reach
            // it. On an error nothing is made, and the app's callback gets a null advert beside
            // the error.
            if (!o.error)
                *made = std::shared_ptr<T>(new T(format, o.adUnitId, o.response, o.behaviour));
        },
        [made, callback = std::move(callback)](const LoadOutcome& o) {
            if (callback) callback(*made, o.error);
        });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          Callback callback) {
    LoadFormat<InterstitialAd>(Format::Interstitial, adUnitId, request, std::move(callback));
}

void InterstitialAd::Show() {
    ShowPage({});
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, Callback callback) {
    LoadFormat<RewardedAd>(Format::Rewarded, adUnitId, request, std::move(callback));
}

void RewardedAd::Show(std::function<void(std::optional<Reward>)> userRewardEarnedCallback) {
    ShowPage(std::move(userRewardEarnedCallback));
}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                  Callback callback) {
    LoadFormat<RewardedInterstitialAd>(Format::RewardedInterstitial, adUnitId, request,
                                       std::move(callback));
}

void RewardedInterstitialAd::Show(
    std::function<void(std::optional<Reward>)> userRewardEarnedCallback) {
    ShowPage(std::move(userRewardEarnedCallback));
}

}  // namespace services::ads
