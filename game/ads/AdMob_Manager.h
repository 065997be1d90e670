#pragma once
// The one object through which the game shows advertising. The menus and the
// driving screens call it; the waterfall, the slots and the SDK behind them
// are filled in with the advertising work.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

enum class AdSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class AdMob_Manager : public engine::Component {
public:
    static engine::Ref<AdMob_Manager> instance;

    void Awake() override;

    void ShowInterstitialAd(bool useWaitScreen, int interstitialRefId);
    void HideBannerAd(bool isOverlay);
    void LoadBannerAd(AdSize adSize, AdPosition adPosition, bool displayImmediately,
                      int bannerRefId);

    // What was asked of it, for the screens that report it and for tests.
    int interstitialRequests = 0;
    int bannerHides = 0;
    int bannerLoads = 0;
};
