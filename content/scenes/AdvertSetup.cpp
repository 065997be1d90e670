/*
 * Supplies the ad manager with the values it needs from the scene: a set of ad unit ids for each
 * of three targets, and a dimmed panel to show before an interstitial. AddAdManager builds the
 * panel first, then passes it, along with the id sets, to the component's setup callback. The ids
 * are literals built afresh on each call, so the manager shares no data with the functions that
 * made them.
 */
#include "content/scenes/AdvertSetup.h"

#include "content/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdMob_Manager.h"

namespace scenes {
namespace {

PlatformAdData AndroidIds() {
    PlatformAdData ids;
    ids.appId = "ca-app-pub-4729165930481172~8145720396";
    // Highest price floor first.
    ids.interstitialFloorData = {
        {{"ca-app-pub-4729165930481172/2210584637", "ca-app-pub-4729165930481172/6958211043",
          "ca-app-pub-4729165930481172/1384630275"}}};
    ids.bannerFloorData = {{{"ca-app-pub-4729165930481172/5037219864"}}};
    ids.rewardFloorData = {{{"ca-app-pub-4729165930481172/7496302185"}}};
    ids.rewardedInterstitialFloorData = {{{"ca-app-pub-4729165930481172/3862974510"}}};
    return ids;
}

// Covers the same four advert kinds as the Android set, under its own app id and with two
// interstitial ids instead of three.
PlatformAdData OtherStoreIds() {
    PlatformAdData ids;
    ids.appId = "ca-app-pub-4729165930481172~5520947713";
    ids.interstitialFloorData = {
        {{"ca-app-pub-4729165930481172/9047315628", "ca-app-pub-4729165930481172/4170582936"}}};
    ids.bannerFloorData = {{{"ca-app-pub-4729165930481172/8321650497"}}};
    ids.rewardFloorData = {{{"ca-app-pub-4729165930481172/6603817245"}}};
    ids.rewardedInterstitialFloorData = {{{"ca-app-pub-4729165930481172/2759104386"}}};
    return ids;
}

PlatformAdData IosIds() {
    PlatformAdData ids;
    ids.appId = "ca-app-pub-4729165930481172~3094816275";
    ids.interstitialFloorData = {
        {{"ca-app-pub-4729165930481172/7185203946", "ca-app-pub-4729165930481172/5640371829"}}};
    ids.bannerFloorData = {{{"ca-app-pub-4729165930481172/1928406735"}}};
    ids.rewardFloorData = {{{"ca-app-pub-4729165930481172/8473150692"}}};
    ids.rewardedInterstitialFloorData = {{{"ca-app-pub-4729165930481172/4316972058"}}};
    return ids;
}

// Dims the game for the moment before an interstitial; above every screen, under the advert.
engine::GameObject* BuildWaitScreen() {
    // Order 850 lies over the click lock's canvas, which uses 800 in ConsentScreens.cpp; keep that
    // order if either number changes.
    engine::GameObject* canvas = uikit::Canvas("InterstitialWaitCanvas", 850);
    engine::DontDestroyOnLoad(canvas);
    engine::GameObject* screen =
        uikit::Panel(canvas->transform(), "InterstitialWaitScreen", {0, 0, 0, 0.78f}, false);
    uikit::Label(screen->transform(), "InterstitialWaitText", "Advert loading...",
                 {.size = {800, 80}}, 40);
    // The caller gets the panel, not the canvas. The panel survives scene loads because its parent
    // canvas was marked to be kept.
    return screen;
}

}  // namespace

AdMob_Manager* AddAdManager(engine::GameObject& root) {
    engine::GameObject* waitScreen = BuildWaitScreen();
    return root.AddComponent<AdMob_Manager>([waitScreen](AdMob_Manager& ads) {
        ads.platformAdData.AndroidAdData = AndroidIds();
        ads.platformAdData.ThirdPartyAndroidAdData = OtherStoreIds();
        ads.platformAdData.IosAdData = IosIds();
        ads.interstitialWaitScreen = waitScreen;
    });
}

}  // namespace scenes
