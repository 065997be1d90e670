#pragma once
// The one object through which the game shows advertising: interstitial,
// banner, reward and rewarded interstitial adverts on top of the mobile ads
// SDK. Each kind has slots (numbered from 0; the game uses slot 0 of each);
// each slot has floors, ad unit ids tried in order (a waterfall). A slot loads
// from its wanted floor, shows when wanted, reloads after closing and, when a
// load fails, steps to the next floor after a growing real-time delay.
//
// Everything here runs on the main thread: the SDK's answers arrive on its own
// thread and only queue the real handlers through the SDK's main-thread
// executor. Loads and shows before the manager is ready are ignored.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ads/BannerSizeType.h"
#include "game/ads/IntVector2.h"
#include "game/ads/PlatformData.h"
#include "game/analytics/ServiceEvent.h"
#include "services/ads/AdError.h"
#include "services/ads/AdPosition.h"
#include "services/ads/AdRequest.h"
#include "services/ads/AdSize.h"
#include "services/ads/AdValue.h"
#include "services/ads/InitializationStatus.h"
#include "services/ads/Reward.h"

namespace services::ads {
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class BannerView;
}  // namespace services::ads

// The SDK's size and position types, as the game's screens name them.
using AdSize = services::ads::AdSize;
using AdPosition = services::ads::AdPosition;

class AdMob_Manager : public engine::Component {
public:
    using InterstitialAd = services::ads::InterstitialAd;
    using RewardedAd = services::ads::RewardedAd;
    using RewardedInterstitialAd = services::ads::RewardedInterstitialAd;
    using BannerView = services::ads::BannerView;
    using AdError = services::ads::AdError;
    using LoadAdError = services::ads::LoadAdError;
    using AdRequest = services::ads::AdRequest;
    using AdValue = services::ads::AdValue;
    using Reward = services::ads::Reward;
    using ResponseInfo = services::ads::ResponseInfo;
    using InitializationStatus = services::ads::InitializationStatus;

    // Where the game runs, which picks the ids (the desktop uses the Android ones).
    enum class RuntimePlatform { Android, IPhone, Editor, Desktop, Other };

    static constexpr const char* kTestModeKey = "admob_test_mode";

    static engine::Ref<AdMob_Manager> instance;
    // Development builds take test mode from "admob_test_mode" or the tester device name;
    // release builds never do.
    static bool isDevelopmentBuild;
    static RuntimePlatform platform;

    // --- settings (scene values) ---
    bool enableAdMob = true;
    bool debugLogging = false;
    bool enableTestMode = false;
    PlatformData platformAdData;
    // A device whose name contains this gets test mode in development builds; empty: none.
    std::string testerDeviceNameFragment;
    BannerSizeType mainPreloadBannerType = BannerSizeType::SMARTBANNER;
    bool mainDisplayPreloadBannerImmediately = false;
    AdPosition mainPreloadBannerPosition = AdPosition::Top;
    bool useInterstitialWaitScreen = true;
    engine::Ref<engine::GameObject> interstitialWaitScreen;
    float interstitialWaitTime = 1;
    float timeBetweenAdLoadRetry = 10;
    int maxAutomaticAdLoadRetries = 5;
    bool useLegacySmartBanners = false;

    // --- state ---
    bool hasAdMobInitializeBeenCalled = false;
    bool isAdMobInitialized = false;
    std::vector<BannerSizeType> preloadBannerType;
    std::vector<bool> displayPreloadBannerImmediately;
    std::vector<AdPosition> preloadBannerPosition;

    std::vector<bool> intIsReady, intIsLoading, intIsVisible, intWantedVisible;
    std::vector<int> intFloorGroupAttemptedRetries;
    std::vector<bool> bannerIsReady, bannerIsLoading, bannerIsVisible, bannerWantedVisible;
    std::vector<int> bannerFloorGroupAttemptedRetries;
    std::vector<bool> rewardIsReady, rewardIsLoading, rewardIsVisible, rewardWantedVisible;
    std::vector<int> rewardFloorGroupAttemptedRetries;
    std::vector<bool> rewardedIntIsReady, rewardedIntIsLoading, rewardedIntIsVisible,
        rewardedIntWantedVisible;
    std::vector<int> rewardedIntFloorGroupAttemptedRetries;

    int totalIntSlots = 0, totalBannerSlots = 0, totalRewardSlots = 0, totalRewardedIntSlots = 0;
    std::vector<int> totalIntFloors, totalBannerFloors, totalRewardFloors, totalRewardedIntFloors;
    // The floor the next load of each slot uses (each slot steps through its own list).
    std::vector<int> intWantedFloorId, bannerWantedFloorId, rewardWantedFloorId,
        rewardedIntWantedFloorId;

    bool bannerPrevState = false;
    int bannerOverlayDepth = 0;

    std::vector<std::shared_ptr<InterstitialAd>> adMobInterstitial;
    std::vector<std::shared_ptr<BannerView>> adMobBanner;
    std::vector<std::shared_ptr<RewardedAd>> adMobRewardedAd;
    std::vector<std::shared_ptr<RewardedInterstitialAd>> adMobRewardedInterstitialAd;

    // The last banner request of each slot, repeated by retries and shows.
    std::vector<std::optional<AdSize>> bannerInMemorySize;
    std::vector<AdPosition> bannerInMemoryPosition;
    std::vector<IntVector2> bannerInMemoryPositionXY;
    std::vector<bool> bannerInMemorySizeSet, bannerInMemoryPositionSet, bannerInMemoryUseXYPosition;

    float cachedPointScaleFactor = 0;
    bool pointScaleFactorSet = false;
    std::optional<PlatformAdData> cachedPlatformDataRef;
    bool hasLoadedAnyInt = false, hasLoadedAnyBanner = false, hasLoadedAnyReward = false,
         hasLoadedAnyRewardedInt = false;

    float scrDPI = 160;
    bool isIntLoadingScreenActive = false;
    int activeBannerRefId = 0;
    int lastRewardIntLoadFailCode = -1, lastRewardLoadFailCode = -1, lastBannerLoadFailCode = -1,
        lastIntLoadFailCode = -1;

    // What the run showed, for the state dump; and how often the screens asked for an
    // interstitial.
    int interstitialShown = 0, rewardedShown = 0, rewardedInterstitialShown = 0;
    int interstitialRequests = 0;

    // --- events for the rest of the game (raised on the main thread) ---
    static ServiceEvent<std::shared_ptr<InterstitialAd>> OnInterstitialAdReady;
    static ServiceEvent<> OnInterstitialAdShown;
    static ServiceEvent<> OnInterstitialAdClosed;
    static ServiceEvent<const LoadAdError&> OnInterstitialAdFailedToLoad;
    static ServiceEvent<std::shared_ptr<BannerView>> OnBannerAdReady;
    static ServiceEvent<> OnBannerAdShown;
    static ServiceEvent<> OnBannerAdClosed;
    static ServiceEvent<const LoadAdError&> OnBannerAdFailedToLoad;
    static ServiceEvent<std::shared_ptr<RewardedAd>> OnRewardAdReady;
    static ServiceEvent<> OnRewardAdShown;
    static ServiceEvent<const Reward&> OnRewardAdRewarded;
    static ServiceEvent<> OnRewardAdClosed;
    static ServiceEvent<> OnRewardAdFailedToShow;
    static ServiceEvent<const LoadAdError&> OnRewardAdFailedToLoad;
    static ServiceEvent<std::shared_ptr<RewardedInterstitialAd>> OnRewardedInterstitialAdReady;
    static ServiceEvent<> OnRewardedInterstitialAdShown;
    static ServiceEvent<const Reward&> OnRewardedInterstitialAdRewarded;
    static ServiceEvent<> OnRewardedInterstitialAdClosed;
    static ServiceEvent<const AdError&> OnRewardedInterstitialAdFailedToShow;
    static ServiceEvent<const LoadAdError&> OnRewardedInterstitialAdFailedToLoad;
    // Raised on the SDK's thread, as the SDK reports it.
    static ServiceEvent<const InitializationStatus&> OnInitializationComplete;
    static ServiceEvent<> OnAdMobReady;

    // The key that opens the ad inspector in development builds.
    static constexpr const char* kAdInspectorKey = "f8";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- start-up and shared operations ---
    void InitializeAdMob();
    std::string GetTestDeviceId();
    bool IsTaggedForChildDirectedTreatment();
    bool IsPersonalisationGranted();
    PlatformAdData GetPlatformAdData();
    static std::string GetErrorCodeString(int errorCode);
    void OpenAdInspector();
    float PxToDp(float pixels) const;
    float DpToPx(float dp) const;
    float PxToPt(float pixels);
    float PtToPx(float pt);
    float GetPixelToPointFactor();
    AdRequest GenerateAdRequest();
    void AdPaidEvent(const std::string& adUnitId, const ResponseInfo* responseInfo,
                     const AdValue& adValue);

    // --- interstitial ---
    void LoadInterstitialAd(bool displayImmediately, bool useWaitScreen, int interstitialRefId);
    void LoadInterstitialAd(bool displayImmediately, bool useWaitScreen);
    void LoadInterstitialAd(bool displayImmediately, bool useWaitScreen, int interstitialRefId,
                            bool forcedInternalCall);
    void ShowInterstitialAd(bool useWaitScreen, int interstitialRefId);
    void CancelInterstitialAd(int interstitialRefId);
    void CancelInterstitialAd();
    void DestroyInterstitialAd(int interstitialRefId);
    void DestroyInterstitialAd();
    void HideInterstitialLoadingScreen();
    void PreloadInterstitialAd();

    // --- reward ---
    void LoadRewardAd(bool displayImmediately, int rewardRefId);
    void LoadRewardAd(bool displayImmediately);
    void LoadRewardAd(bool displayImmediately, int rewardRefId, bool forcedInternalCall);
    void ShowRewardAd(int rewardRefId);
    void DestroyRewardAd(int rewardRefId);
    void DestroyRewardAd();
    void PreloadRewardAd();

    // --- rewarded interstitial ---
    void LoadRewardedInterstitialAd(bool displayImmediately, int rewardIntRefId);
    void LoadRewardedInterstitialAd(bool displayImmediately, int rewardIntRefId,
                                    bool forcedInternalCall);
    void ShowRewardedInterstitialAd(int rewardIntRefId);
    void DestroyRewardedInterstitialAd(int rewardIntRefId);
    void DestroyRewardedInterstitialAd();
    void PreloadRewardedInterstitialAd();

    // --- banner ---
    void LoadBannerAd(AdSize adSize, AdPosition adPosition, bool displayImmediately,
                      int bannerRefId);
    void LoadBannerAd(AdSize adSize, int xPos, int yPos, bool displayImmediately, int bannerRefId);
    void LoadBannerAd(int width, int height, int adLayout, bool displayImmediately);
    void LoadBannerAd(int width, int height, int xPos, int yPos, bool displayImmediately,
                      int bannerRefId);
    void LoadBannerAd(bool displayImmediately, bool forcedInternalCall, int bannerRefId);
    void ShowBannerAd(int bannerRefId, bool forceShow);
    void HideBannerAd(bool isOverlay);
    void HideBannerAd(int bannerRefId, bool isOverlay);
    void DestroyBannerAd(int bannerRefId, bool forceDestroy);
    void DestroyBannerAd(bool forceDestroy);
    void SetActiveBannerRefId(int bannerRefId);
    void PreloadBannerAd();
    static bool IsStandardBannerSize(const AdSize& adSize);

    // The class-level state back to that of a fresh run (tests start several).
    static void ResetClassState();

private:
    enum class AdKind { Interstitial, Banner, Reward, RewardedInterstitial };

    bool Usable() const { return enableAdMob && isAdMobInitialized; }
    void DebugLog(const std::string& text) const;
    void DebugLogError(const std::string& text) const;
    static std::string Bool(bool value);
    static std::string Number(float value);
    static void SendLoadTime(const char* parameter);
    void ReportLoadError(AdKind kind, const LoadAdError& error);
    void LogInvalidSlot(AdKind kind, int ref) const;
    // Logs why a slot with an empty floor list is skipped; true when it is.
    bool SkipEmptySlot(AdKind kind, int ref) const;
    // The ad unit id of the slot's wanted floor; none (logged) when the ids have no such floor.
    std::optional<std::string> UnitIdFor(AdKind kind, int ref);

    void BuildSlots();
    engine::Routine InitializationCompleted(std::optional<InitializationStatus> status);

    // The waterfall, shared by the kinds.
    void AttemptRetry(AdKind kind, int ref);
    engine::Routine RetryRoutine(AdKind kind, int ref);
    engine::Routine ReloadRewardAfterClose(AdKind kind, int ref);

    void RequestInterstitial(int ref);
    void InterstitialLoaded(int ref, std::shared_ptr<InterstitialAd> ad);
    void InterstitialFailed(int ref, const LoadAdError& error);
    void InterstitialVisible(int ref);
    void InterstitialClosed(int ref);
    void ShowInterstitialWithConsent(int ref);
    engine::Routine ShowInterstitialAdAfterDelay(int ref);

    void RequestReward(int ref);
    void RewardLoaded(int ref, std::shared_ptr<RewardedAd> ad);
    void RewardFailed(int ref, const LoadAdError& error);
    void RewardFailedToShow(int ref);

    void RequestRewardedInterstitial(int ref);
    void RewardedInterstitialLoaded(int ref, std::shared_ptr<RewardedInterstitialAd> ad);
    void RewardedInterstitialFailed(int ref, const LoadAdError& error);

    void LoadBannerAt(AdSize adSize, std::optional<AdPosition> adPosition, IntVector2 xy,
                      bool displayImmediately, int bannerRefId);
    void RequestBanner(AdSize adSize, AdPosition adPosition, IntVector2 xy, bool useXY, int ref);
    void BannerLoaded(int ref);
    void BannerFailed(int ref, const LoadAdError& error);
    void BannerVisible(int ref);
    void DestroyBannerSlot(int ref, bool forceDestroy);
    void RepeatBannerRequest(int ref, bool displayImmediately);
    engine::Routine ReloadBannerAd(AdSize adSize, std::optional<AdPosition> adPosition,
                                   IntVector2 xy, bool displayImmediately, int ref);
    bool ValidBannerRef(int ref) const { return ref >= 0 && ref < totalBannerSlots; }

    // Loads answered after the slot was destroyed or asked again are stale and dropped.
    std::vector<int> intRequestId_, rewardRequestId_, rewardedIntRequestId_;
    std::vector<int> waitScreenSubscriptions_;
    int initialisationSubscription_ = 0;
};
