#pragma once
// The ad ids of one platform: the app id (only logged) and, per kind, one
// floor list per slot.
#include <string>
#include <vector>

#include "game/ads/AdFloorIDs.h"

struct PlatformAdData {
    std::string appId = "ca-app-pub-xxxxxxxxxxxxxxxx~xxxxxxxxxx";
    std::vector<AdFloorIDs> interstitialFloorData;
    std::vector<AdFloorIDs> bannerFloorData;
    std::vector<AdFloorIDs> rewardFloorData;
    std::vector<AdFloorIDs> rewardedInterstitialFloorData;
    // Requests are tagged as child-directed and under the age of consent.
    bool tagForChildDirectedTreatment = false;
};
