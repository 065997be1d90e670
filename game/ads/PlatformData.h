#pragma once
// The ad ids of every platform the game ships on.
#include "game/ads/PlatformAdData.h"

struct PlatformData {
    PlatformAdData AndroidAdData;
    // Android builds installed from a store other than Google Play.
    PlatformAdData ThirdPartyAndroidAdData;
    PlatformAdData IosAdData;
};
