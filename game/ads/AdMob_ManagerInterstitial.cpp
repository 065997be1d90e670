// The interstitial kind of AdMob_Manager: load, show (behind the wait screen
// and the consent check), close and reload.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdMob_Manager.h"
#include "game/ads/FullScreenAdWiring.h"
#include "game/consent/PersonalisationManager.h"
#include "services/ads/ConsentInformation.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/MobileAdsEventExecutor.h"

namespace ads = services::ads;

namespace {
// A wait screen that stays up this long (real seconds) without the advert closing gives up.
constexpr float kWaitScreenGiveUp = 3;
}  // namespace

// Starts a load for one slot unless one is running or an advert is already there; in that case an
// immediate request becomes a plain show. The wish to display is stored for InterstitialLoaded.
void AdMob_Manager::LoadInterstitialAd(bool displayImmediately, bool useWaitScreen,
                                       int interstitialRefId) {
    if (!Usable()) return;
    int ref = interstitialRefId;
    if (ref < 0 || ref >= totalIntSlots) {
        LogInvalidSlot(AdKind::Interstitial, ref);
        return;
    }
    DebugLog("AdMob Debug - LoadInterstitialAd(" + Bool(displayImmediately) + ", " +
             Bool(useWaitScreen) + ")");
    if (SkipEmptySlot(AdKind::Interstitial, ref)) return;
    if (intIsLoading[ref] || intIsReady[ref] || intIsVisible[ref]) {
        if (displayImmediately) ShowInterstitialAd(useWaitScreen, ref);
        return;
    }
    // Set before the request is queued, so that a second call before it runs does not start
    // another load.
    intIsLoading[ref] = true;
    intWantedVisible[ref] = displayImmediately;
    // The number ties the queued call and its answers to this request. Example: this load makes it
    // 5, a destroy raises it to 6, and the queued call, still holding 5, does nothing.
    int request = ++intRequestId_[ref];
    engine::Ref<AdMob_Manager> self = this;
    ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref, request] {
        if (self && request == self->intRequestId_[ref]) self->RequestInterstitial(ref);
    });
}

// An immediate load concerns slot 0 alone, while a load in advance fills all slots.
void AdMob_Manager::LoadInterstitialAd(bool displayImmediately, bool useWaitScreen) {
    if (displayImmediately) {
        LoadInterstitialAd(true, useWaitScreen, 0);
        return;
    }
    for (int i = 0; i < totalIntSlots; ++i) LoadInterstitialAd(false, true, i);
}

void AdMob_Manager::LoadInterstitialAd(bool displayImmediately, bool useWaitScreen,
                                       int interstitialRefId, bool forcedInternalCall) {
    if (!forcedInternalCall) {
        LoadInterstitialAd(displayImmediately, useWaitScreen, interstitialRefId);
        return;
    }
    // Must pass false. ShowInterstitialAd calls this overload when the slot is not ready; if the
    // slot is already loading, passing true would call ShowInterstitialAd again, and the two would
    // call each other without end. The wish is therefore stored afterwards, over the value the
    // load has written.
    LoadInterstitialAd(false, useWaitScreen, interstitialRefId);
    if (interstitialRefId >= 0 && interstitialRefId < totalIntSlots)
        intWantedVisible[interstitialRefId] = displayImmediately;
}

void AdMob_Manager::PreloadInterstitialAd() {
    LoadInterstitialAd(false, true);
}

// Releases the slot's previous advert before asking for a new one. If there is no unit id, the
// loading flag is cleared so that a later load can try again.
void AdMob_Manager::RequestInterstitial(int ref) {
    if (auto& old = adMobInterstitial[ref]) {
        old->Destroy();
        old = nullptr;
    }
    std::optional<std::string> unitId = UnitIdFor(AdKind::Interstitial, ref);
    if (!unitId) {
        intIsLoading[ref] = false;
        return;
    }
    // Read again here for the answers: a destroy during the load changes the number, and the late
    // advert or error no longer matches.
    int request = intRequestId_[ref];
    engine::Ref<AdMob_Manager> self = this;
    ad_wiring::LoadFullScreenAd<InterstitialAd>(
        *unitId, GenerateAdRequest(),
        [self, ref, request] { return self && request == self->intRequestId_[ref]; },
        [self, ref](std::shared_ptr<InterstitialAd> ad) { self->InterstitialLoaded(ref, ad); },
        [self, ref](const LoadAdError& error) { self->InterstitialFailed(ref, error); });
}

void AdMob_Manager::InterstitialLoaded(int ref, std::shared_ptr<InterstitialAd> ad) {
    adMobInterstitial[ref] = ad;
    engine::Ref<AdMob_Manager> self = this;
    // The advert's own callbacks hold it weakly, since a shared pointer stored inside it would
    // keep it alive forever.
    std::weak_ptr<InterstitialAd> weak = ad;
    std::string unitId = ad->GetAdUnitID();
    ad_wiring::WireFullScreenEvents(
        *ad,
        [self, ref, weak] {
            return self && self->adMobInterstitial[ref] &&
                   self->adMobInterstitial[ref] == weak.lock();
        },
        [self, ref] { self->InterstitialVisible(ref); },
        [self, ref] { self->InterstitialClosed(ref); },
        [self, unitId, weak](const AdValue& value) {
            auto ad = weak.lock();
            if (self) self->AdPaidEvent(unitId, ad ? &ad->GetResponseInfo() : nullptr, value);
        });

    DebugLog("AdMob Debug - Interstitial ad loaded");
    if (!hasLoadedAnyInt) {
        hasLoadedAnyInt = true;
        SendLoadTime("first_int_load");
    }
    lastIntLoadFailCode = -1;
    // Must come before the show below, which would otherwise take the slot for empty and ask for
    // another load.
    intIsReady[ref] = true;
    intIsLoading[ref] = false;
    intFloorGroupAttemptedRetries[ref] = 0;
    intWantedFloorId[ref] = 0;
    OnInterstitialAdReady.Invoke(ad);
    if (intWantedVisible[ref]) ShowInterstitialAd(true, ref);
}

void AdMob_Manager::InterstitialFailed(int ref, const LoadAdError& error) {
    DebugLogError("AdMob Debug - Failed to load interstitial ad! " + error.GetMessage());
    DebugLogError("AdMob Debug - Error: " + error.ToString());
    ReportLoadError(AdKind::Interstitial, error);
    // Cleared before the retry, since a slot marked as loading or ready accepts no new request.
    // The wish to display is kept, so an advert from a later attempt can still be shown.
    intIsReady[ref] = false;
    intIsLoading[ref] = false;
    OnInterstitialAdFailedToLoad.Invoke(error);
    AttemptRetry(AdKind::Interstitial, ref);
}

// Shows the slot's advert, or loads it first and lets InterstitialLoaded call back here. The
// request counter rises before the checks, so it also counts calls that show nothing.
void AdMob_Manager::ShowInterstitialAd(bool useWaitScreen, int interstitialRefId) {
    ++interstitialRequests;
    if (!Usable()) return;
    int ref = interstitialRefId;
    if (ref < 0 || ref >= totalIntSlots) return;
    DebugLog("AdMob Debug - ShowInterstitialAd(" + Bool(useWaitScreen) + ")");
    // Stored before the ready check, because the consent answer and the load answer both look at
    // it later.
    intWantedVisible[ref] = true;
    if (intIsVisible[ref]) return;
    if (!intIsReady[ref]) {
        LoadInterstitialAd(true, useWaitScreen, ref, true);
        return;
    }
    if (!adMobInterstitial[ref]) return;
    // If the wait screen is switched on but has no object, the error is logged and the advert is
    // shown without a delay.
    if (useWaitScreen && useInterstitialWaitScreen) {
        if (interstitialWaitScreen) {
            StartRoutine(ShowInterstitialAdAfterDelay(ref));
            return;
        }
        engine::Debug::LogError(
            "Wait screen enabled but no gameobject was set! Interstitial will not be delayed..");
    }
    ShowInterstitialWithConsent(ref);
}

void AdMob_Manager::ShowInterstitialWithConsent(int ref) {
    if (!adMobInterstitial[ref]) return;
    engine::Ref<AdMob_Manager> self = this;
    // Looks the advert up when it runs, which may be long after this call, so an advert destroyed
    // in the meantime is not shown.
    auto show = [self, ref] {
        if (!self) return;
        if (auto ad = self->adMobInterstitial[ref]) ad->Show();
    };
    if (ads::ConsentInformation::CanRequestAds()) {
        ads::MobileAdsEventExecutor::ExecuteInUpdate(show);
        return;
    }
    PersonalisationManager* consent = PersonalisationManager::instance.get();
    if (!consent) {
        engine::Debug::LogError(
            "The interstitial needs the consent flow first, but there is no consent manager");
        return;
    }
    consent->DoAuthFlow(
        [self, ref, show] {
            // The flow took its click lock down itself.
            if (self && self->intWantedVisible[ref]) show();
        },
        true, "Loading");
}

// Hides the banner, puts up the wait screen, shows the advert and then waits for it to close or
// for the time limit to pass. HideInterstitialLoadingScreen undoes these steps in both cases.
engine::Routine AdMob_Manager::ShowInterstitialAdAfterDelay(int ref) {
    if (!Usable()) co_return;
    // Counted as an overlay. The unforced ShowBannerAd in HideInterstitialLoadingScreen is its
    // counterpart, and without it the count would stay raised.
    HideBannerAd(true);
    co_await engine::NextFrame{};
    if (interstitialWaitScreen) interstitialWaitScreen->SetActive(true);
    isIntLoadingScreenActive = true;
    co_await engine::WaitRealSeconds{interstitialWaitTime};
    engine::Ref<AdMob_Manager> self = this;
    // Subscribed before the advert is shown, so that its close event cannot come too early to be
    // heard.
    waitScreenSubscriptions_.push_back(OnInterstitialAdClosed.Subscribe([self] {
        if (self) self->HideInterstitialLoadingScreen();
    }));
    ShowInterstitialWithConsent(ref);
    float shownFor = 0;
    // The close event clears the flag and ends the loop. The limit starts after
    // interstitialWaitTime: with a wait of 1 second, the screen gives up about 4 seconds after it
    // appeared.
    while (isIntLoadingScreenActive) {
        shownFor += engine::Time::unscaledDeltaTime();
        if (shownFor >= kWaitScreenGiveUp) {
            // Takes the wish back, so a consent flow that answers after the limit no longer shows
            // the advert.
            CancelInterstitialAd(ref);
            HideInterstitialLoadingScreen();
            break;
        }
        co_await engine::NextFrame{};
    }
}

// Called from the close event or from the time limit. It drops the newest subscription, gives the
// banner its overlay back and lets the waiting routine end.
void AdMob_Manager::HideInterstitialLoadingScreen() {
    if (!waitScreenSubscriptions_.empty()) {
        OnInterstitialAdClosed.Unsubscribe(waitScreenSubscriptions_.back());
        waitScreenSubscriptions_.pop_back();
    }
    if (interstitialWaitScreen) interstitialWaitScreen->SetActive(false);
    ShowBannerAd(activeBannerRefId, false);
    isIntLoadingScreenActive = false;
}

void AdMob_Manager::InterstitialVisible(int ref) {
    DebugLog("AdMob Debug - Interstitial ad visible");
    intIsVisible[ref] = true;
    ++interstitialShown;
    OnInterstitialAdShown.Invoke();
}

void AdMob_Manager::InterstitialClosed(int ref) {
    DebugLog("AdMob Debug - Interstitial ad closed");
    // Both flags must be down before the reload at the end, which starts nothing for a slot that
    // is ready or visible. That reload also resets the wish, so the next advert waits until it is
    // asked for.
    intIsReady[ref] = false;
    intIsVisible[ref] = false;
    OnInterstitialAdClosed.Invoke();
    LoadInterstitialAd(false, true, ref);
}

// Withdraws only the wish to display. A running load goes on, and a loaded advert stays ready for
// a later show.
void AdMob_Manager::CancelInterstitialAd(int interstitialRefId) {
    DebugLog("AdMob Debug - Got request to cancel interstitial..");
    if (interstitialRefId >= 0 && interstitialRefId < totalIntSlots)
        intWantedVisible[interstitialRefId] = false;
}

void AdMob_Manager::CancelInterstitialAd() {
    DebugLog("AdMob Debug - Got request to cancel interstitial..");
    for (int i = 0; i < totalIntSlots; ++i) intWantedVisible[i] = false;
}

void AdMob_Manager::DestroyInterstitialAd(int interstitialRefId) {
    if (!isAdMobInitialized) return;
    int ref = interstitialRefId;
    if (ref < 0 || ref >= totalIntSlots) return;
    intIsReady[ref] = intIsLoading[ref] = intIsVisible[ref] = intWantedVisible[ref] = false;
    // Makes a queued request and the answers of a running load outdated, so they cannot fill the
    // slot again after the destroy.
    ++intRequestId_[ref];
    DebugLog("AdMob Debug - DestroyInterstitialAd()");
    // The slot is empty at once, while the queued call keeps the advert alive until Destroy has
    // run.
    std::shared_ptr<InterstitialAd> ad = std::move(adMobInterstitial[ref]);
    adMobInterstitial[ref] = nullptr;
    if (ad) ads::MobileAdsEventExecutor::ExecuteInUpdate([ad] { ad->Destroy(); });
}

void AdMob_Manager::DestroyInterstitialAd() {
    for (int i = 0; i < totalIntSlots; ++i) DestroyInterstitialAd(i);
}
