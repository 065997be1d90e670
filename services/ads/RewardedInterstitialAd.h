#pragma once
// A full-screen advert at a break that rewards the player for watching it.
#include "services/ads/FullScreenAd.h"

namespace services::ads {

class RewardedInterstitialAd : public FullScreenAd {
public:
    using Callback = LoadCallback<RewardedInterstitialAd>;

    static void Load(const std::string& adUnitId, const AdRequest& request, Callback callback);
    void Show(std::function<void(std::optional<Reward>)> userRewardEarnedCallback);

private:
    friend class FullScreenAd;
    using FullScreenAd::FullScreenAd;
};

}  // namespace services::ads
