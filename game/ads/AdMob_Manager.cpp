#include "game/ads/AdMob_Manager.h"

engine::Ref<AdMob_Manager> AdMob_Manager::instance;

void AdMob_Manager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void AdMob_Manager::ShowInterstitialAd(bool, int) {
    ++interstitialRequests;
}
void AdMob_Manager::HideBannerAd(bool) {
    ++bannerHides;
}
void AdMob_Manager::LoadBannerAd(AdSize, AdPosition, bool, int) {
    ++bannerLoads;
}
