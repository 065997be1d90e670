#pragma once
// How AdMob_Manager hooks the three full-screen formats to the SDK: every
// answer and event arrives on the SDK's thread and only queues the manager's
// handler on the main thread, where it runs if it still concerns the slot.
#include <memory>
#include <optional>
#include <string>

#include "services/ads/AdError.h"
#include "services/ads/AdRequest.h"
#include "services/ads/AdValue.h"
#include "services/ads/MobileAdsEventExecutor.h"

namespace ad_wiring {

// Loads an advert of format Ad. On the main thread `stillWanted()` says whether the slot still
// waits for this answer (a stale advert is destroyed), then `loaded(ad)` or `failed(error)`.
template <class Ad, class StillWanted, class Loaded, class Failed>
void LoadFullScreenAd(const std::string& adUnitId, const services::ads::AdRequest& request,
                      StillWanted stillWanted, Loaded loaded, Failed failed) {
    Ad::Load(adUnitId, request,
             [=](std::shared_ptr<Ad> ad, std::optional<services::ads::LoadAdError> error) {
                 services::ads::MobileAdsEventExecutor::ExecuteInUpdate([=] {
                     if (!stillWanted()) {
                         if (ad) ad->Destroy();
                         return;
                     }
                     if (error || !ad)
                         failed(error ? *error
                                      : services::ads::LoadAdError(0, "No advert was returned.",
                                                                   std::nullopt));
                     else
                         loaded(ad);
                 });
             });
}

// The opened, closed and paid events of a loaded advert. `current()` says whether the advert is
// still the slot's own when the event reaches the main thread.
template <class Ad, class Current, class OnVisible, class OnClosed, class OnPaid>
void WireFullScreenEvents(Ad& ad, Current current, OnVisible visible, OnClosed closed,
                          OnPaid paid) {
    using services::ads::MobileAdsEventExecutor;
    ad.OnAdFullScreenContentOpened = [current, visible] {
        MobileAdsEventExecutor::ExecuteInUpdate([current, visible] {
            if (current()) visible();
        });
    };
    ad.OnAdFullScreenContentClosed = [current, closed] {
        MobileAdsEventExecutor::ExecuteInUpdate([current, closed] {
            if (current()) closed();
        });
    };
    ad.OnAdPaid = [paid](const services::ads::AdValue& value) {
        MobileAdsEventExecutor::ExecuteInUpdate([paid, value] { paid(value); });
    };
}

}  // namespace ad_wiring
