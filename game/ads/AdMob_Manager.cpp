/*
 * Runs the game's adverts: picks the ad unit ids for the platform and store, starts the ads SDK,
 * passes on consent and steps failed loads through the waterfall. Start builds the per-slot
 * vectors, which the other methods index by kind and slot number, so it must run before them.
 * InitializeAdMob subscribes to the static completion event, whose handler moves to the update
 * thread and starts InitializationCompleted; that waits for the adapters, announces readiness and
 * preloads. RetryRoutine moves a slot to its next floor or floor group, and UnitIdFor turns that
 * position into an id.
 */
#include "game/ads/AdMob_Manager.h"

#include <cstdio>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/util/Md5.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/QuartoEventCategory.h"
#include "game/consent/CrossPlatformManager.h"
#include "game/native/QuartoCore.h"
#include "services/ads/BannerView.h"
#include "services/ads/ConsentInformation.h"
#include "services/ads/MediationConsent.h"
#include "services/ads/MobileAds.h"
#include "services/ads/MobileAdsEventExecutor.h"
#include "services/native/NativeRuntime.h"
#include "services/native/SystemFacts.h"

namespace ads = services::ads;

engine::Ref<AdMob_Manager> AdMob_Manager::instance;
#ifdef NDEBUG
// Follows NDEBUG: where it is defined, Awake skips the saved test-mode flag and the tester device
// check, and Update ignores the inspector key.
bool AdMob_Manager::isDevelopmentBuild = false;
#else
bool AdMob_Manager::isDevelopmentBuild = true;
#endif
// Until something sets another value, Desktop makes GetPlatformAdData answer with the Android ids.
AdMob_Manager::RuntimePlatform AdMob_Manager::platform = AdMob_Manager::RuntimePlatform::Desktop;

// These events are static, so subscriptions outlive the manager that made them. A subscriber has
// to unsubscribe by its id, as OnDestroy does, or wait for ResetClassState to clear them all.
ServiceEvent<std::shared_ptr<AdMob_Manager::InterstitialAd>> AdMob_Manager::OnInterstitialAdReady;
ServiceEvent<> AdMob_Manager::OnInterstitialAdShown;
ServiceEvent<> AdMob_Manager::OnInterstitialAdClosed;
ServiceEvent<const AdMob_Manager::LoadAdError&> AdMob_Manager::OnInterstitialAdFailedToLoad;
ServiceEvent<std::shared_ptr<AdMob_Manager::BannerView>> AdMob_Manager::OnBannerAdReady;
ServiceEvent<> AdMob_Manager::OnBannerAdShown;
ServiceEvent<> AdMob_Manager::OnBannerAdClosed;
ServiceEvent<const AdMob_Manager::LoadAdError&> AdMob_Manager::OnBannerAdFailedToLoad;
ServiceEvent<std::shared_ptr<AdMob_Manager::RewardedAd>> AdMob_Manager::OnRewardAdReady;
ServiceEvent<> AdMob_Manager::OnRewardAdShown;
ServiceEvent<const AdMob_Manager::Reward&> AdMob_Manager::OnRewardAdRewarded;
ServiceEvent<> AdMob_Manager::OnRewardAdClosed;
ServiceEvent<> AdMob_Manager::OnRewardAdFailedToShow;
ServiceEvent<const AdMob_Manager::LoadAdError&> AdMob_Manager::OnRewardAdFailedToLoad;
ServiceEvent<std::shared_ptr<AdMob_Manager::RewardedInterstitialAd>>
    AdMob_Manager::OnRewardedInterstitialAdReady;
ServiceEvent<> AdMob_Manager::OnRewardedInterstitialAdShown;
ServiceEvent<const AdMob_Manager::Reward&> AdMob_Manager::OnRewardedInterstitialAdRewarded;
ServiceEvent<> AdMob_Manager::OnRewardedInterstitialAdClosed;
ServiceEvent<const AdMob_Manager::AdError&> AdMob_Manager::OnRewardedInterstitialAdFailedToShow;
ServiceEvent<const AdMob_Manager::LoadAdError&> AdMob_Manager::OnRewardedInterstitialAdFailedToLoad;
ServiceEvent<const AdMob_Manager::InitializationStatus&> AdMob_Manager::OnInitializationComplete;
ServiceEvent<> AdMob_Manager::OnAdMobReady;

namespace {

// The adapter wait gives each mediation adapter this many frames to become ready.
constexpr int kAdapterWaitFrames = 5;
// Android's baseline density, at which one density-independent pixel is one real pixel.
constexpr float kDefaultDpi = 160;
// The standard banner's width in points.
constexpr float kStandardBannerWidthPt = 320;
// The platform facade's store numbers.
constexpr int kGooglePlayStore = 1;
// Changes which secure setting GetTestDeviceId reads; for the choice of ad ids this store counts
// as a third-party one.
constexpr int kAmazonStore = 2;

}  // namespace

// Returns the static instance and events to their empty state; platform and isDevelopmentBuild
// keep their values. The loop can take the events without arguments because they share one type,
// while those that carry a payload have types of their own and are cleared one by one. A newly
// added static event needs a line here too, or its old subscribers stay.
void AdMob_Manager::ResetClassState() {
    instance = nullptr;
    for (auto* e : {&OnInterstitialAdShown, &OnInterstitialAdClosed, &OnBannerAdShown,
                    &OnBannerAdClosed, &OnRewardAdShown, &OnRewardAdClosed, &OnRewardAdFailedToShow,
                    &OnRewardedInterstitialAdShown, &OnRewardedInterstitialAdClosed, &OnAdMobReady})
        e->Clear();
    OnInterstitialAdReady.Clear();
    OnInterstitialAdFailedToLoad.Clear();
    OnBannerAdReady.Clear();
    OnBannerAdFailedToLoad.Clear();
    OnRewardAdReady.Clear();
    OnRewardAdRewarded.Clear();
    OnRewardAdFailedToLoad.Clear();
    OnRewardedInterstitialAdReady.Clear();
    OnRewardedInterstitialAdRewarded.Clear();
    OnRewardedInterstitialAdFailedToShow.Clear();
    OnRewardedInterstitialAdFailedToLoad.Clear();
    OnInitializationComplete.Clear();
}

// --- small helpers ---

void AdMob_Manager::DebugLog(const std::string& text) const {
    // Silent unless debugLogging is on, which Awake and OpenAdInspector can switch on. Messages
    // sent straight to engine::Debug do not depend on this flag.
    if (debugLogging) engine::Debug::Log(text);
}

void AdMob_Manager::DebugLogError(const std::string& text) const {
    if (debugLogging) engine::Debug::LogError(text);
}

std::string AdMob_Manager::Bool(bool value) {
    return value ? "True" : "False";
}

// Stream formatting drops trailing zeros: 2.5 gives "2.5", where std::to_string would give
// "2.500000".
std::string AdMob_Manager::Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The value sent is the time since the app started, not the length of a step. The time spent on
// adapters is therefore the difference between init_full and init_partial.
void AdMob_Manager::SendLoadTime(const char* parameter) {
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::QuartoScripts::ADMOB_TTL.ToString(),
                                       parameter, engine::Time::realtimeSinceStartupAsDouble());
}

// Sends an event only when the code differs from the last one of the same kind, so a run of equal
// failures counts once. After some other code, the failures 3, 3, 2, 3 send three events: 3, 2 and
// 3. The memory is per kind, not per slot, so two slots failing with the same code also share one
// event.
void AdMob_Manager::ReportLoadError(AdKind kind, const LoadAdError& error) {
    int* last = nullptr;
    const char* prefix = "";
    switch (kind) {
        case AdKind::Interstitial:
            last = &lastIntLoadFailCode;
            prefix = "interstitial_load_failed_";
            break;
        case AdKind::Banner:
            last = &lastBannerLoadFailCode;
            prefix = "banner_load_failed_";
            break;
        case AdKind::Reward:
            last = &lastRewardLoadFailCode;
            prefix = "reward_load_failed_";
            break;
        case AdKind::RewardedInterstitial:
            last = &lastRewardIntLoadFailCode;
            prefix = "rewardint_load_failed_";
            break;
    }
    if (error.GetCode() == *last) return;
    *last = error.GetCode();
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::QuartoScripts::ADMOB_ERROR.ToString(),
                                       "type", prefix + std::to_string(error.GetCode()));
}

void AdMob_Manager::LogInvalidSlot(AdKind kind, int ref) const {
    const char* text = "";
    switch (kind) {
        case AdKind::Interstitial:
            text =
                " is an invalid interstitial ref id, increase the size of the interstitialId "
                "array to increase how many interstitials can be loaded at once.";
            break;
        case AdKind::Banner:
            text =
                " is an invalid banner ad ref id, increase the size of the bannerId array to "
                "increase how many banner ads can be loaded at once.";
            break;
        case AdKind::Reward:
            text =
                " is an invalid reward ad ref id, increase the size of the rewardId array to "
                "increase how many reward ads can be loaded at once.";
            break;
        case AdKind::RewardedInterstitial:
            text =
                " is an invalid rewarded interstitial ad ref id, increase the size of the "
                "rewardedIntId array to increase how many rewarded interstitial ads can be "
                "loaded at once.";
            break;
    }
    engine::Debug::LogError(std::to_string(ref) + text);
}

// Gives the ad unit id at the slot's current floor, or nothing when the ids have no such slot or
// floor. The wanted-floor vectors are indexed before any range check, so the caller must pass a
// slot number that BuildSlots made room for. The result is a copy, since ids is a local that ends
// with the call.
std::optional<std::string> AdMob_Manager::UnitIdFor(AdKind kind, int ref) {
    PlatformAdData ids = GetPlatformAdData();
    // Starts at the rewarded interstitial list, which is why that case below sets just the floor.
    const std::vector<AdFloorIDs>* slots = &ids.rewardedInterstitialFloorData;
    int floor = 0;
    switch (kind) {
        case AdKind::Interstitial:
            slots = &ids.interstitialFloorData;
            floor = intWantedFloorId[ref];
            break;
        case AdKind::Banner:
            slots = &ids.bannerFloorData;
            floor = bannerWantedFloorId[ref];
            break;
        case AdKind::Reward:
            slots = &ids.rewardFloorData;
            floor = rewardWantedFloorId[ref];
            break;
        case AdKind::RewardedInterstitial:
            floor = rewardedIntWantedFloorId[ref];
            break;
    }
    // The ids read now may be another store's than those the slots were built from.
    if (ref >= static_cast<int>(slots->size()) ||
        floor >= static_cast<int>((*slots)[ref].floorId.size())) {
        engine::Debug::LogError("Slot " + std::to_string(ref) + " has no floor " +
                                std::to_string(floor) + " in the ad ids of this platform");
        return std::nullopt;
    }
    return (*slots)[ref].floorId[floor];
}

// True tells the caller not to load. The check uses the floor counts taken by BuildSlots, and ref
// must already be a valid slot, as it is not tested here.
bool AdMob_Manager::SkipEmptySlot(AdKind kind, int ref) const {
    const std::vector<int>* floors = nullptr;
    const char* name = "";
    switch (kind) {
        case AdKind::Interstitial:
            floors = &totalIntFloors;
            name = "interstitial";
            break;
        case AdKind::Banner:
            floors = &totalBannerFloors;
            name = "banner";
            break;
        case AdKind::Reward:
            floors = &totalRewardFloors;
            name = "reward";
            break;
        case AdKind::RewardedInterstitial:
            floors = &totalRewardedIntFloors;
            name = "rewarded interstitial";
            break;
    }
    if ((*floors)[ref] > 0) return false;
    engine::Debug::LogError(std::string("The ") + name + " slot " + std::to_string(ref) +
                            " has no floors (its floorId list is empty); it is not loaded.");
    return true;
}

// --- creation and start-up ---

void AdMob_Manager::Awake() {
    // The first manager stays. A later one destroys itself and returns before it can replace the
    // instance or touch the test settings.
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
    if (!isDevelopmentBuild) return;
    // The empty check matters because searching for an empty string succeeds at position 0, which
    // would make every device a tester's.
    bool testerDevice =
        !testerDeviceNameFragment.empty() &&
        services::SystemFacts::DeviceName().find(testerDeviceNameFragment) != std::string::npos;
    if (engine::PlayerPrefs::GetInt(kTestModeKey) == 1 || testerDevice) {
        debugLogging = true;
        enableTestMode = true;
    }
}

// The events would otherwise keep handlers of a manager that is gone. The instance is cleared only
// by its owner, so destroying a duplicate leaves the real manager in place.
void AdMob_Manager::OnDestroy() {
    if (initialisationSubscription_)
        OnInitializationComplete.Unsubscribe(initialisationSubscription_);
    for (int id : waitScreenSubscriptions_) OnInterstitialAdClosed.Unsubscribe(id);
    if (instance.get() == this) instance = nullptr;
}

void AdMob_Manager::Start() {
    // A duplicate that Awake turned away builds no slots.
    if (instance.get() != this) return;
    BuildSlots();
    scrDPI = static_cast<float>(QuartoCore::GetDensity());
    // PxToDp and the fallback in GetPixelToPointFactor divide by scrDPI, so zero or less cannot
    // stay. At the default of 160 a dp equals a pixel.
    if (scrDPI <= 0) {
        engine::Debug::LogError("DPI checks failed! Falling back to default!");
        scrDPI = kDefaultDpi;
    }
}

void AdMob_Manager::Update() {
    // A developer's way into test mode and the ad inspector; players never have it.
    if (isDevelopmentBuild && engine::Input::GetKeyDown(kAdInspectorKey)) OpenAdInspector();
}

// Counts the slots and floors of each kind and gives the kind's per-slot vectors that same length,
// so one check of ref against the slot count covers them all. Each slot starts at floor 0 and
// floor group 0 with nothing loaded. A second call would reset the retry progress and replace the
// held ads with null.
void AdMob_Manager::BuildSlots() {
    PlatformAdData data = GetPlatformAdData();
    auto floorCounts = [](const std::vector<AdFloorIDs>& slots) {
        std::vector<int> counts;
        for (const AdFloorIDs& s : slots) counts.push_back(static_cast<int>(s.floorId.size()));
        return counts;
    };
    totalIntSlots = static_cast<int>(data.interstitialFloorData.size());
    totalBannerSlots = static_cast<int>(data.bannerFloorData.size());
    totalRewardSlots = static_cast<int>(data.rewardFloorData.size());
    totalRewardedIntSlots = static_cast<int>(data.rewardedInterstitialFloorData.size());
    totalIntFloors = floorCounts(data.interstitialFloorData);
    totalBannerFloors = floorCounts(data.bannerFloorData);
    totalRewardFloors = floorCounts(data.rewardFloorData);
    totalRewardedIntFloors = floorCounts(data.rewardedInterstitialFloorData);

    // In the chained assignments below each vector receives its own copy, so the flags and
    // counters stay independent of each other.
    auto flags = [](int n) { return std::vector<bool>(n, false); };
    auto zeros = [](int n) { return std::vector<int>(n, 0); };
    intIsReady = intIsLoading = intIsVisible = intWantedVisible = flags(totalIntSlots);
    intFloorGroupAttemptedRetries = intWantedFloorId = intRequestId_ = zeros(totalIntSlots);
    adMobInterstitial.assign(totalIntSlots, nullptr);

    bannerIsReady = bannerIsLoading = bannerIsVisible = bannerWantedVisible =
        flags(totalBannerSlots);
    bannerFloorGroupAttemptedRetries = bannerWantedFloorId = zeros(totalBannerSlots);
    adMobBanner.assign(totalBannerSlots, nullptr);
    preloadBannerType.assign(totalBannerSlots, BannerSizeType::NONE);
    displayPreloadBannerImmediately = flags(totalBannerSlots);
    preloadBannerPosition.assign(totalBannerSlots, AdPosition::Top);
    // The main preload settings go to slot 0 alone; other banner slots keep NONE and Top. With no
    // banner slots, index 0 would be out of range.
    if (totalBannerSlots > 0) {
        preloadBannerType[0] = mainPreloadBannerType;
        displayPreloadBannerImmediately[0] = mainDisplayPreloadBannerImmediately;
        preloadBannerPosition[0] = mainPreloadBannerPosition;
    }
    bannerInMemorySize.assign(totalBannerSlots, std::nullopt);
    bannerInMemoryPosition.assign(totalBannerSlots, AdPosition::Top);
    bannerInMemoryPositionXY.assign(totalBannerSlots, {});
    bannerInMemorySizeSet = bannerInMemoryPositionSet = bannerInMemoryUseXYPosition =
        flags(totalBannerSlots);

    rewardIsReady = rewardIsLoading = rewardIsVisible = rewardWantedVisible =
        flags(totalRewardSlots);
    rewardFloorGroupAttemptedRetries = rewardWantedFloorId = rewardRequestId_ =
        zeros(totalRewardSlots);
    adMobRewardedAd.assign(totalRewardSlots, nullptr);

    rewardedIntIsReady = rewardedIntIsLoading = rewardedIntIsVisible = rewardedIntWantedVisible =
        flags(totalRewardedIntSlots);
    rewardedIntFloorGroupAttemptedRetries = rewardedIntWantedFloorId = rewardedIntRequestId_ =
        zeros(totalRewardedIntSlots);
    adMobRewardedInterstitialAd.assign(totalRewardedIntSlots, nullptr);
}

// Picks the id set by platform, and on Android also by store. The choice is cached once the
// platform facade has initialised; before that it is made anew on each call, so an early answer
// can differ from a later one. The data is returned by value, so callers cannot change the cached
// set.
PlatformAdData AdMob_Manager::GetPlatformAdData() {
    if (cachedPlatformDataRef) return *cachedPlatformDataRef;
    std::optional<PlatformAdData> data;
    switch (platform) {
        case RuntimePlatform::IPhone:
            data = platformAdData.IosAdData;
            break;
        case RuntimePlatform::Android:
            // Any store number other than Google Play's gets the third-party set, including one
            // that is not known yet.
            data = CrossPlatformManager::GetActiveStore() == kGooglePlayStore
                       ? platformAdData.AndroidAdData
                       : platformAdData.ThirdPartyAndroidAdData;
            break;
        case RuntimePlatform::Editor:
        case RuntimePlatform::Desktop:
            data = platformAdData.AndroidAdData;
            break;
        case RuntimePlatform::Other:
            break;
    }
    // Empty data means no slots: BuildSlots then makes every count zero and UnitIdFor returns
    // nothing.
    if (!data) {
        engine::Debug::LogError("Unknown runtime platform! We don't know which admob ids to use!");
        return PlatformAdData{};
    }
    // The store is only known for sure once the platform facade has set up.
    if (CrossPlatformManager::instance && CrossPlatformManager::instance->hasInitialized)
        cachedPlatformDataRef = data;
    return *data;
}

bool AdMob_Manager::IsTaggedForChildDirectedTreatment() {
    return GetPlatformAdData().tagForChildDirectedTreatment;
}

// The order matters: the completion handler is subscribed and the request configuration set before
// Initialize, so the SDK starts with the right tags and a quick completion still finds its
// handler. When adverts are disabled it returns before hasAdMobInitializeBeenCalled is set.
void AdMob_Manager::InitializeAdMob() {
    if (!enableAdMob) {
        engine::Debug::Log("AdMob is not enabled, no adverts will be triggered!");
        return;
    }
    hasAdMobInitializeBeenCalled = true;
    PlatformAdData data = GetPlatformAdData();
    DebugLog("AdMob Debug - App ID: " + data.appId);
    DebugLog("AdMob Debug - Child Directed Treatment: " + Bool(data.tagForChildDirectedTreatment));

    engine::Ref<AdMob_Manager> self = this;
    // A repeated call replaces the earlier subscription; with two in place, one completion would
    // start the start-up routine twice.
    if (initialisationSubscription_)
        OnInitializationComplete.Unsubscribe(initialisationSubscription_);
    initialisationSubscription_ =
        OnInitializationComplete.Subscribe([self](const InitializationStatus& status) {
            // The SDK's thread: only hand the status over.
            ads::MobileAdsEventExecutor::ExecuteInUpdate([self, status] {
                if (!self || !self->enableAdMob) return;
                self->StartRoutine(self->InitializationCompleted(status));
            });
        });
    ads::MobileAds::SetiOSAppPauseOnBackground(true);

    ads::RequestConfiguration configuration;
    if (enableTestMode) {
        configuration.testDeviceIds.push_back("SIMULATOR");
        configuration.testDeviceIds.push_back(GetTestDeviceId());
    }
    // One flag drives both tags, and an untagged app sends an explicit False for each rather than
    // leaving them unspecified.
    bool tagged = data.tagForChildDirectedTreatment;
    configuration.childDirected =
        tagged ? ads::TagForChildDirectedTreatment::True : ads::TagForChildDirectedTreatment::False;
    configuration.underAgeOfConsent =
        tagged ? ads::TagForUnderAgeOfConsent::True : ads::TagForUnderAgeOfConsent::False;
    ads::MobileAds::SetRequestConfiguration(configuration);

    // The callback captures no manager and just raises the static event; the subscription above
    // checks that the manager still exists and moves the work to the update thread.
    ads::MobileAds::Initialize(
        [](const InitializationStatus& status) { OnInitializationComplete.Invoke(status); });
}

// Finishes start-up over several frames. The status is taken by value, so it lives in the
// coroutine across the waits; without one, the adapter part is skipped. An adapter that never
// becomes ready is logged and start-up goes on.
engine::Routine AdMob_Manager::InitializationCompleted(std::optional<InitializationStatus> status) {
    SendLoadTime("init_partial");
    DebugLog("AdMob Debug - AdMob Initialization Complete!");
    if (status) {
        for (const auto& [name, adapter] : status->getAdapterStatusMap()) {
            DebugLog("AdMob Debug - =======================================");
            DebugLog("AdMob Debug - AdMob Adapter: " + name);
            DebugLog("AdMob Debug - " + adapter.Description());
            int waited = 0;
            // Adapters are waited for in turn, each with its own allowance: three that never
            // become ready cost 3 * 5 = 15 frames, plus the single frame after the loop.
            while (adapter.InitializationState() != services::ads::AdapterState::Ready &&
                   waited < kAdapterWaitFrames) {
                co_await engine::NextFrame{};
                ++waited;
            }
            if (adapter.InitializationState() != services::ads::AdapterState::Ready)
                engine::Debug::LogError("Waited " + std::to_string(waited) + " frames but " + name +
                                        " never became ready..");
            else
                DebugLog("AdMob Debug - Waited " + std::to_string(waited) + " frames until " +
                         name + " was ready!");
            DebugLog("=======================================");
        }
    }
    co_await engine::NextFrame{};
    // Set before OnAdMobReady is raised, so its listeners already find the manager initialised.
    isAdMobInitialized = true;
    SendLoadTime("init_full");
    OnAdMobReady.Invoke();
    if (totalRewardSlots > 0) PreloadRewardAd();
    if (totalRewardedIntSlots > 0) PreloadRewardedInterstitialAd();
    // An OnAdMobReady listener may have begun a banner load already, in which case the preload is
    // left out. The range check comes first so that an invalid active slot is not used as an
    // index.
    if (!ValidBannerRef(activeBannerRefId) || !bannerIsLoading[activeBannerRefId])
        PreloadBannerAd();
    PreloadInterstitialAd();
}

// Derives this device's test id: the activity gives the content resolver, the resolver and the
// Settings.Secure class give a device setting, and its upper-case MD5 is the form in which AdMob
// lists test devices. The first step that fails sets the error, which is logged, and the result is
// an empty string.
std::string AdMob_Manager::GetTestDeviceId() {
    using services::NativeRuntime;
    std::string error;
    std::string id;
    auto activity = NativeRuntime::GetStaticObjectField(NativeRuntime::kPlayerClass,
                                                        NativeRuntime::kCurrentActivityField);
    std::optional<services::NativeObject> resolver;
    services::NativeClassHandle secure = nullptr;
    // Each assignment in this chain runs only if the previous step succeeded, so *activity holds a
    // value when it is used. An empty error afterwards means that resolver and secure are both
    // set.
    if (!activity)
        error = "there is no current activity";
    else if (!(resolver = NativeRuntime::CallObjectMethod(*activity, "getContentResolver")))
        error = "the activity has no content resolver";
    else if (!(secure = NativeRuntime::FindClass("android.provider.Settings$Secure")))
        error = "android.provider.Settings$Secure is not available";
    if (error.empty()) {
        // Amazon devices know the test device by its advertising id.
        const char* name = CrossPlatformManager::GetActiveStore() == kAmazonStore ? "advertising_id"
                                                                                  : "android_id";
        services::NativeValue args[] = {*resolver, name};
        services::NativeValue value = NativeRuntime::CallStaticMethod(
            secure, "getString", {services::NativeType::String}, args);
        if (auto* text = std::get_if<std::string>(&value.data); text && !text->empty())
            id = *text;
        else
            error = std::string("the secure setting ") + name + " is not set";
    }
    if (!error.empty()) {
        engine::Debug::LogError("Failed to get admob device test id: " + error);
        return "";
    }
    return engine::Md5::HexUpper(id);
}

// Obtained means that the user answered, not that the answer was yes, so the stored choice decides
// and a missing choice counts as no. Unknown and Required also give false.
bool AdMob_Manager::IsPersonalisationGranted() {
    // Personalised adverts only with the user's own yes, or where no consent is needed.
    switch (ads::ConsentInformation::GetConsentStatus()) {
        case ads::ConsentStatus::NotRequired:
            return true;
        case ads::ConsentStatus::Obtained:
            return ads::ConsentInformation::PersonalisedAdsChoice().value_or(false);
        case ads::ConsentStatus::Unknown:
        case ads::ConsentStatus::Required:
            break;
    }
    return false;
}

// The returned request is plain; the consent travels through the static calls to the mediation
// networks. Doing this for each request lets a changed answer reach them before the next load.
// With NotRequired, for example, Chartboost gets Behavioral, the other two get true, and no sale
// choice is sent.
AdMob_Manager::AdRequest AdMob_Manager::GenerateAdRequest() {
    if (engine::Application::isEditor()) return AdRequest{};
    bool granted = IsPersonalisationGranted();
    ads::ConsentStatus status = ads::ConsentInformation::GetConsentStatus();
    DebugLog(std::string("Consent status: ") + ads::ConsentInformation::StatusName(status));
    ads::Chartboost::AddDataUseConsent(granted ? ads::ChartboostGdprConsent::Behavioral
                                               : ads::ChartboostGdprConsent::NonBehavioral);
    // The sale of data follows only an answer the user gave in the consent form.
    std::optional<bool> choice = ads::ConsentInformation::PersonalisedAdsChoice();
    if (status == ads::ConsentStatus::Obtained && choice)
        ads::Chartboost::AddDataUseConsent(*choice ? ads::ChartboostCcpaConsent::OptInSale
                                                   : ads::ChartboostCcpaConsent::OptOutSale);
    ads::VideoNetwork::SetMetaData("gdpr.consent", granted);
    ads::Mintegral::SetConsentStatus(granted);
    return AdRequest{};
}

// Names the listed codes and keeps the number of any other, so 5 gives "ERROR_CODE_5" instead of
// losing the value.
std::string AdMob_Manager::GetErrorCodeString(int errorCode) {
    switch (errorCode) {
        case 0:
            return "ERROR_CODE_INTERNAL_ERROR";
        case 1:
            return "ERROR_CODE_INVALID_REQUEST";
        case 2:
            return "ERROR_CODE_NETWORK_ERROR";
        case 3:
            return "ERROR_CODE_NO_FILL";
        case 8:
            return "ERROR_CODE_APP_ID_MISSING";
        case 9:
            return "ERROR_CODE_MEDIATION_NO_FILL";
        case 10:
            return "ERROR_CODE_REQUEST_ID_MISMATCH";
        case 11:
            return "ERROR_CODE_INVALID_AD_STRING";
        default:
            return "ERROR_CODE_" + std::to_string(errorCode);
    }
}

// Works in two stages. Without test mode it saves the flag and asks for a restart, because Awake
// is where the flag is read. In the next run of a development build Awake turns test mode on, and
// the same key opens the inspector. Before initialisation has completed it does nothing.
void AdMob_Manager::OpenAdInspector() {
    if (!isAdMobInitialized) return;
    if (!enableTestMode) {
        engine::PlayerPrefs::SetInt(kTestModeKey, 1);
        engine::PlayerPrefs::Save();
        QuartoCore::DisplayToastMessage(
            "Test mode enabled, restart app to test ads and use ad inspector!", true);
        return;
    }
    debugLogging = true;
    enableTestMode = true;
    // The outer hand-over opens the inspector during an update; the inner one brings the SDK's
    // answer back to an update before it logs or shows a toast. The error is captured by value
    // because the callback has returned by then.
    ads::MobileAdsEventExecutor::ExecuteInUpdate([] {
        ads::MobileAds::OpenAdInspector([](std::optional<AdError> error) {
            ads::MobileAdsEventExecutor::ExecuteInUpdate([error] {
                if (!error) {
                    engine::Debug::Log("Ad inspector opened successfully!");
                    return;
                }
                engine::Debug::LogError("Failed to open ad inspector! (" + error->GetMessage() +
                                        ")");
                QuartoCore::DisplayToastMessage(
                    "Failed to open ad inspector (" + error->GetMessage() + ")", false);
            });
        });
    });
}

// At 320 dpi, 320 pixels are 320 * 160 / 320 = 160 dp. Start must have set scrDPI first.
float AdMob_Manager::PxToDp(float pixels) const {
    return pixels * kDefaultDpi / scrDPI;
}

// The inverse of PxToDp: at 480 dpi, 50 dp are 480 * 50 / 160 = 150 pixels.
float AdMob_Manager::DpToPx(float dp) const {
    return scrDPI * dp / kDefaultDpi;
}

// Measures points per pixel by creating a standard banner, 320 points wide, and reading its width
// in pixels: at 960 pixels the factor is 1/3, so 300 pixels are 100 points. The view exists for
// the measurement alone and is destroyed at once. The result, fallback included, is cached, so
// later changes to scrDPI or to the ids have no effect on it.
float AdMob_Manager::GetPixelToPointFactor() {
    if (pointScaleFactorSet) return cachedPointScaleFactor;
    PlatformAdData data = GetPlatformAdData();
    if (data.bannerFloorData.empty() || data.bannerFloorData[0].floorId.empty()) {
        // No banner to measure: points are density-independent pixels here.
        engine::Debug::LogError(
            "No banner floor to measure the point size with; using the "
            "screen density");
        cachedPointScaleFactor = kDefaultDpi / scrDPI;
    } else {
        auto view = BannerView::Create(data.bannerFloorData[0].floorId[0], AdSize::Banner,
                                       AdPosition::TopLeft);
        cachedPointScaleFactor = kStandardBannerWidthPt / view->GetWidthInPixels();
        view->Destroy();
    }
    pointScaleFactorSet = true;
    return cachedPointScaleFactor;
}

float AdMob_Manager::PxToPt(float pixels) {
    return pixels * GetPixelToPointFactor();
}

// Divides by the same factor that PxToPt multiplies by, so the two undo each other apart from
// rounding.
float AdMob_Manager::PtToPx(float pt) {
    return pt / GetPixelToPointFactor();
}

void AdMob_Manager::AdPaidEvent(const std::string& adUnitId, const ResponseInfo*,
                                const AdValue& adValue) {
    // The amount is in millionths of the currency unit: 1500000 stands for 1.5.
    std::string micros = std::to_string(adValue.Value);
    DebugLog("AdMob Debug - Paid event " + adUnitId + " (Value: " + micros +
             ") (adjustedValueMicros: " + micros +
             ") (Precision: " + AdValue::PrecisionName(adValue.Precision) + ")");
}

// --- the waterfall ---

void AdMob_Manager::AttemptRetry(AdKind kind, int ref) {
    const std::vector<int>& groups = kind == AdKind::Interstitial ? intFloorGroupAttemptedRetries
                                     : kind == AdKind::Banner     ? bannerFloorGroupAttemptedRetries
                                     : kind == AdKind::Reward
                                         ? rewardFloorGroupAttemptedRetries
                                         : rewardedIntFloorGroupAttemptedRetries;
    // Offline no retry is started and the slot's floor and group stay as they are, so a later
    // attempt continues from the same place.
    if (engine::Application::internetReachability() == 0) return;
    // The group count reaches the maximum when RetryRoutine has used up the last group; from then
    // on the slot gets no automatic retry while the count stands.
    if (groups[ref] >= maxAutomaticAdLoadRetries) return;
    StartRoutine(RetryRoutine(kind, ref));
}

// Moves the slot one floor on, waits, and loads again. With 2 floors, a maximum of 3 and a base
// delay of 5 seconds, a slot that keeps failing loads floor 0 first, then floor 1 after 5 seconds,
// both floors of group 1 after 10 each, and both of group 2 after 15 each. The sixth failure makes
// the group 3 and ends the routine without a load.
engine::Routine AdMob_Manager::RetryRoutine(AdKind kind, int ref) {
    if (!Usable()) co_return;
    std::vector<int>* groups = nullptr;
    std::vector<int>* floor = nullptr;
    const std::vector<int>* floors = nullptr;
    const char* text = "";
    switch (kind) {
        case AdKind::Interstitial:
            groups = &intFloorGroupAttemptedRetries;
            floor = &intWantedFloorId;
            floors = &totalIntFloors;
            text = " seconds to retry interstitial ad loading..";
            break;
        case AdKind::Banner:
            groups = &bannerFloorGroupAttemptedRetries;
            floor = &bannerWantedFloorId;
            floors = &totalBannerFloors;
            text = " seconds to retry banner ad loading..";
            break;
        case AdKind::Reward:
            groups = &rewardFloorGroupAttemptedRetries;
            floor = &rewardWantedFloorId;
            floors = &totalRewardFloors;
            text = " seconds to retry reward ad loading..";
            break;
        case AdKind::RewardedInterstitial:
            groups = &rewardedIntFloorGroupAttemptedRetries;
            floor = &rewardedIntWantedFloorId;
            floors = &totalRewardedIntFloors;
            text = " seconds to retry rewarded interstitial ad loading..";
            break;
    }
    // The next floor first, so a new floor group waits its own, longer delay.
    (*floor)[ref] += 1;
    // Past the last floor the slot returns to floor 0 and enters the next group.
    if ((*floor)[ref] >= (*floors)[ref]) {
        (*groups)[ref] += 1;
        (*floor)[ref] = 0;
    }
    // The last floor group has failed too: automatic retries end here.
    if ((*groups)[ref] >= maxAutomaticAdLoadRetries) co_return;
    // The added 1 makes the first group wait too: at a base of 5 seconds, group 0 waits 5 and
    // group 2 waits 15. A base of zero skips the wait.
    float delay = timeBetweenAdLoadRetry * static_cast<float>((*groups)[ref] + 1);
    if (delay > 0) {
        DebugLog("AdMob Debug - Waiting " + Number(delay) + text);
        co_await engine::WaitRealSeconds{delay};
    }
    engine::Ref<AdMob_Manager> self = this;
    // The manager may be destroyed before this runs, hence the test of self. The wanted-visible
    // flag is read here rather than before the wait, so a show or hide request made in the
    // meantime is respected.
    ads::MobileAdsEventExecutor::ExecuteInUpdate([self, kind, ref] {
        if (!self) return;
        switch (kind) {
            case AdKind::Interstitial:
                self->LoadInterstitialAd(self->intWantedVisible[ref], true, ref);
                break;
            case AdKind::Banner:
                self->RepeatBannerRequest(ref, self->bannerWantedVisible[ref]);
                break;
            case AdKind::Reward:
                self->LoadRewardAd(self->rewardWantedVisible[ref], ref);
                break;
            case AdKind::RewardedInterstitial:
                self->LoadRewardedInterstitialAd(self->rewardedIntWantedVisible[ref], ref);
                break;
        }
    });
}
