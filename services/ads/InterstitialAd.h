#pragma once
// A full-screen advert shown at a break in the game.
#include "services/ads/FullScreenAd.h"

namespace services::ads {

class InterstitialAd : public FullScreenAd {
public:
    using Callback = LoadCallback<InterstitialAd>;

    // Answers on the SDK's thread with the advert, or with the load error.
    static void Load(const std::string& adUnitId, const AdRequest& request, Callback callback);
    void Show();

private:
    friend class FullScreenAd;
    using FullScreenAd::FullScreenAd;
};

}  // namespace services::ads
