#pragma once
// A full-screen advert the player chooses to watch for a reward.
#include "services/ads/FullScreenAd.h"

namespace services::ads {

class RewardedAd : public FullScreenAd {
public:
    using Callback = LoadCallback<RewardedAd>;

    static void Load(const std::string& adUnitId, const AdRequest& request, Callback callback);
    // The callback hears the reward when the player has earned it, or none when the advert
    // closed before that; on the SDK's thread.
    void Show(std::function<void(std::optional<Reward>)> userRewardEarnedCallback);

private:
    friend class FullScreenAd;
    using FullScreenAd::FullScreenAd;
};

}  // namespace services::ads
