// The reward and rewarded-interstitial kinds of AdMob_Manager: load, show
// with a reward callback, close and the delayed reload.
#include "engine/core/Log.h"
#include "game/ads/AdMob_Manager.h"
#include "game/ads/FullScreenAdWiring.h"
#include "services/ads/MobileAdsEventExecutor.h"
#include "services/ads/RewardedAd.h"
#include "services/ads/RewardedInterstitialAd.h"

namespace ads = services::ads;

namespace {
// A closed rewarded advert is loaded again after this many real seconds.
constexpr float kRewardReloadDelay = 5;

}  // namespace

// --- reward ---

void AdMob_Manager::LoadRewardAd(bool displayImmediately, int rewardRefId) {
    // With no reward slots configured the call ends without a log line, while a bad index below is
    // reported through LogInvalidSlot.
    if (!Usable() || totalRewardSlots <= 0) return;
    int ref = rewardRefId;
    if (ref < 0 || ref >= totalRewardSlots) {
        LogInvalidSlot(AdKind::Reward, ref);
        return;
    }
    DebugLog("AdMob Debug - LoadRewardAd(" + Bool(displayImmediately) + ")");
    if (SkipEmptySlot(AdKind::Reward, ref)) return;
    // One flag is enough to count the slot as occupied. Without this test a second request would
    // reach RequestReward, which destroys the advert the slot holds, even one that is ready or on
    // screen.
    if (rewardIsLoading[ref] || rewardIsReady[ref] || rewardIsVisible[ref]) {
        DebugLog("AdMob Debug - Reward ad already pending/ready!");
        if (displayImmediately) {
            DebugLog("AdMob Debug - Reward ad load wanted force show, so showing reward ad now!");
            // This does not loop while a load is still running: ShowRewardAd finds the slot not
            // ready and calls the forced overload, which comes back here with displayImmediately
            // false, returns below, and then records the wish to show.
            ShowRewardAd(ref);
        }
        return;
    }
    // The flag goes up before the request is queued, so a second call made before the queue runs
    // is already turned away as pending.
    rewardIsLoading[ref] = true;
    rewardWantedVisible[ref] = displayImmediately;
    DebugLog("AdMob Debug - Reward ad loading!");
    // The number ties the queued work to this load. If it becomes 4 here and DestroyRewardAd
    // raises it to 5 before the queue runs, the captured 4 no longer matches and no request is
    // sent.
    int request = ++rewardRequestId_[ref];
    engine::Ref<AdMob_Manager> self = this;
    ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref, request] {
        if (self && request == self->rewardRequestId_[ref]) self->RequestReward(ref);
    });
}

// A load that is to be shown at once concerns slot 0 only, so that several adverts do not open
// together; a plain load goes through every slot.
void AdMob_Manager::LoadRewardAd(bool displayImmediately) {
    if (displayImmediately) {
        LoadRewardAd(true, 0);
        return;
    }
    for (int i = 0; i < totalRewardSlots; ++i) LoadRewardAd(false, i);
}

// The forced form is what ShowRewardAd and the delayed reload use. It loads without showing and
// sets the wish afterwards, because the plain load either stores false or returns early and leaves
// the wish untouched. Passing true on to the plain load instead would send it back into
// ShowRewardAd for a slot that is loading, and the two would call each other without end.
void AdMob_Manager::LoadRewardAd(bool displayImmediately, int rewardRefId,
                                 bool forcedInternalCall) {
    int ref = rewardRefId;
    // A slot whose current floor has no id stays as it is.
    if (ref >= 0 && ref < totalRewardSlots && totalRewardFloors[ref] > 0 &&
        UnitIdFor(AdKind::Reward, ref).value_or("").empty())
        return;
    if (!forcedInternalCall) {
        LoadRewardAd(displayImmediately, ref);
        return;
    }
    LoadRewardAd(false, ref);
    if (ref >= 0 && ref < totalRewardSlots) rewardWantedVisible[ref] = displayImmediately;
}

void AdMob_Manager::PreloadRewardAd() {
    LoadRewardAd(false);
}

void AdMob_Manager::RequestReward(int ref) {
    // The old advert is held by reference, so setting it to null empties the slot itself. Events
    // from that advert which are still queued then fail the ownership test set up in RewardLoaded.
    if (auto& old = adMobRewardedAd[ref]) {
        old->Destroy();
        old = nullptr;
    }
    std::optional<std::string> unitId = UnitIdFor(AdKind::Reward, ref);
    if (!unitId) {
        // The load ends here with no answer to come, so the flag must drop now; otherwise the slot
        // would count as pending and turn later loads away.
        rewardIsLoading[ref] = false;
        return;
    }
    // The queued caller has just matched this number, so it still belongs to the current load. It
    // is compared again when the answer arrives, and LoadFullScreenAd destroys an advert whose
    // number is out of date.
    int request = rewardRequestId_[ref];
    engine::Ref<AdMob_Manager> self = this;
    ad_wiring::LoadFullScreenAd<RewardedAd>(
        *unitId, GenerateAdRequest(),
        [self, ref, request] { return self && request == self->rewardRequestId_[ref]; },
        [self, ref](std::shared_ptr<RewardedAd> ad) { self->RewardLoaded(ref, ad); },
        [self, ref](const LoadAdError& error) { self->RewardFailed(ref, error); });
}

// Runs on the main thread once the answer is known to be wanted. The advert is stored and its
// events are wired before anything can show it, so the opened event finds both its handler and its
// slot.
void AdMob_Manager::RewardLoaded(int ref, std::shared_ptr<RewardedAd> ad) {
    adMobRewardedAd[ref] = ad;
    engine::Ref<AdMob_Manager> self = this;
    // The handlers are stored inside the advert, so a shared pointer in them would make the advert
    // keep itself alive. The weak one lets it go when the slot drops it.
    std::weak_ptr<RewardedAd> weak = ad;
    // Copied now because a paid event may be handled after the advert has gone, and the id must
    // still be reported then.
    std::string unitId = ad->GetAdUnitID();
    ad_wiring::WireFullScreenEvents(
        *ad,
        [self, ref, weak] {
            // The test for a filled slot matters: once the advert is gone, an empty slot and an
            // expired weak pointer would both be null and compare equal.
            return self && self->adMobRewardedAd[ref] && self->adMobRewardedAd[ref] == weak.lock();
        },
        [self, ref] {
            self->DebugLog("AdMob Debug - Reward ad visible");
            // From here until the close, this flag makes ShowRewardAd return early and makes
            // LoadRewardAd treat the slot as occupied.
            self->rewardIsVisible[ref] = true;
            ++self->rewardedShown;
            OnRewardAdShown.Invoke();
        },
        [self, ref] {
            self->DebugLog("AdMob Debug - Reward ad closed");
            // All three flags drop before the listeners run and before the reload is scheduled,
            // since any of them left set would make LoadRewardAd refuse the slot.
            self->rewardIsReady[ref] = self->rewardIsVisible[ref] = self->rewardIsLoading[ref] =
                false;
            OnRewardAdClosed.Invoke();
            self->StartRoutine(self->ReloadRewardAfterClose(AdKind::Reward, ref));
        },
        [self, unitId, weak](const AdValue& value) {
            // Paid events are not tied to the slot's current advert, so the value is passed on
            // even after the slot has moved on; only the response info is then null.
            auto ad = weak.lock();
            if (self) self->AdPaidEvent(unitId, ad ? &ad->GetResponseInfo() : nullptr, value);
        });

    DebugLog("AdMob Debug - Reward ad loaded");
    // One flag serves all reward slots, so the load time is sent for the first reward advert that
    // arrives in any of them.
    if (!hasLoadedAnyReward) {
        hasLoadedAnyReward = true;
        SendLoadTime("first_rw_load");
    }
    lastRewardLoadFailCode = -1;
    rewardIsReady[ref] = true;
    rewardIsLoading[ref] = false;
    // The retry count and the wanted floor return to 0, so the failures before this success do not
    // count against the slot's next load.
    rewardFloorGroupAttemptedRetries[ref] = 0;
    rewardWantedFloorId[ref] = 0;
    OnRewardAdReady.Invoke(ad);
    // rewardIsReady must be true by now, or ShowRewardAd would ask for another load instead of
    // showing this advert.
    if (rewardWantedVisible[ref]) ShowRewardAd(ref);
}

void AdMob_Manager::RewardFailed(int ref, const LoadAdError& error) {
    DebugLogError("AdMob Debug - Failed to load reward ad! " + error.GetMessage());
    DebugLogError("AdMob Debug - Error: " + error.ToString());
    // The error that LoadFullScreenAd builds when neither an advert nor an error came back has no
    // response info, hence the test.
    if (const ResponseInfo* response = error.GetResponseInfo())
        DebugLogError("AdMob Debug - Mediation Response: " + response->ToString());
    ReportLoadError(AdKind::Reward, error);
    // Both flags are cleared before the listeners and AttemptRetry run, so a new load of this slot
    // is not refused as pending.
    rewardIsReady[ref] = false;
    rewardIsLoading[ref] = false;
    OnRewardAdFailedToLoad.Invoke(error);
    AttemptRetry(AdKind::Reward, ref);
}

void AdMob_Manager::ShowRewardAd(int rewardRefId) {
    if (!Usable() || totalRewardSlots <= 0) return;
    int ref = rewardRefId;
    if (ref < 0 || ref >= totalRewardSlots) return;
    DebugLog("AdMob Debug - ShowRewardAd()");
    // The wish is noted even when nothing can be shown yet. For an empty slot the forced load
    // below keeps it, and RewardLoaded shows the advert as soon as it arrives.
    rewardWantedVisible[ref] = true;
    if (rewardIsVisible[ref]) return;
    if (!rewardIsReady[ref]) {
        LoadRewardAd(true, ref, true);
        return;
    }
    // The lambda keeps this copy, so the advert object lives until the queued show has run even if
    // the slot lets go of it in between.
    std::shared_ptr<RewardedAd> ad = adMobRewardedAd[ref];
    if (!ad) return;
    engine::Ref<AdMob_Manager> self = this;
    ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref, ad] {
        // The show callback gives either a reward or nothing, and nothing is handled as a failed
        // show. The result is queued once more so that listeners and slot flags are touched on the
        // main thread, after a check that the manager still exists.
        ad->Show([self, ref](std::optional<Reward> reward) {
            ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref, reward] {
                if (!self) return;
                if (reward) {
                    self->DebugLog("AdMob Debug - Reward ad rewarded");
                    OnRewardAdRewarded.Invoke(*reward);
                } else {
                    self->RewardFailedToShow(ref);
                }
            });
        });
    });
}

void AdMob_Manager::RewardFailedToShow(int ref) {
    DebugLogError("AdMob Debug - Failed to show reward ad! Ref ID: " + std::to_string(ref));
    // Clearing the flag opens the slot for a new load. The advert itself stays in adMobRewardedAd
    // until RequestReward or DestroyRewardAd destroys it.
    rewardIsReady[ref] = false;
    rewardIsLoading[ref] = false;
    OnRewardAdFailedToShow.Invoke();
    AttemptRetry(AdKind::Reward, ref);
}

void AdMob_Manager::DestroyRewardAd(int rewardRefId) {
    int ref = rewardRefId;
    if (ref < 0 || ref >= totalRewardSlots) return;
    rewardIsReady[ref] = rewardIsLoading[ref] = rewardIsVisible[ref] = rewardWantedVisible[ref] =
        false;
    // Raising the number cancels a load that is queued or under way: a queued request is not sent,
    // and an advert that arrives late is destroyed instead of stored.
    ++rewardRequestId_[ref];
    DebugLog("AdMob Debug - DestroyRewardAd()");
    if (auto& ad = adMobRewardedAd[ref]) {
        ad->Destroy();
        ad = nullptr;
    }
}

void AdMob_Manager::DestroyRewardAd() {
    for (int i = 0; i < totalRewardSlots; ++i) DestroyRewardAd(i);
}

// Both reward kinds share this delay, and a kind other than Reward takes the rewarded interstitial
// branch. An advert closed at second 10 is requested again at second 15, with the wish to show set
// to false so that it does not open by itself.
engine::Routine AdMob_Manager::ReloadRewardAfterClose(AdKind kind, int ref) {
    co_await engine::WaitRealSeconds{kRewardReloadDelay};
    if (kind == AdKind::Reward)
        LoadRewardAd(false, ref, true);
    else
        LoadRewardedInterstitialAd(false, ref, true);
}

// --- rewarded interstitial ---

void AdMob_Manager::LoadRewardedInterstitialAd(bool displayImmediately, int rewardIntRefId) {
    if (!Usable() || totalRewardedIntSlots <= 0) return;
    int ref = rewardIntRefId;
    if (ref < 0 || ref >= totalRewardedIntSlots) {
        LogInvalidSlot(AdKind::RewardedInterstitial, ref);
        return;
    }
    DebugLog("AdMob Debug - LoadRewardedInterstitialAd(" + Bool(displayImmediately) + ")");
    if (SkipEmptySlot(AdKind::RewardedInterstitial, ref)) return;
    // This kind has its own flags, so slot 0 here and reward slot 0 can load or show independently
    // of each other.
    if (rewardedIntIsLoading[ref] || rewardedIntIsReady[ref] || rewardedIntIsVisible[ref]) {
        DebugLog("AdMob Debug - Rewarded Interstitial ad already pending/ready!");
        if (displayImmediately) {
            DebugLog(
                "AdMob Debug - Rewarded interstitial ad wanted force show, so showing "
                "rewarded interstitial ad now!");
            ShowRewardedInterstitialAd(ref);
        }
        return;
    }
    rewardedIntIsLoading[ref] = true;
    rewardedIntWantedVisible[ref] = displayImmediately;
    DebugLog("AdMob Debug - Rewarded Interstitial ad loading!");
    // Counted apart from the reward requests. DestroyRewardedInterstitialAd raises it too, which
    // drops a request still waiting in the queue.
    int request = ++rewardedIntRequestId_[ref];
    engine::Ref<AdMob_Manager> self = this;
    ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref, request] {
        if (self && request == self->rewardedIntRequestId_[ref])
            self->RequestRewardedInterstitial(ref);
    });
}

void AdMob_Manager::LoadRewardedInterstitialAd(bool displayImmediately, int rewardIntRefId,
                                               bool forcedInternalCall) {
    int ref = rewardIntRefId;
    if (ref >= 0 && ref < totalRewardedIntSlots && totalRewardedIntFloors[ref] > 0 &&
        UnitIdFor(AdKind::RewardedInterstitial, ref).value_or("").empty())
        return;
    if (!forcedInternalCall) {
        LoadRewardedInterstitialAd(displayImmediately, ref);
        return;
    }
    // False is passed so that a slot already loading does not lead back into
    // ShowRewardedInterstitialAd; the real wish is written on the next line, whether or not a new
    // load began.
    LoadRewardedInterstitialAd(false, ref);
    if (ref >= 0 && ref < totalRewardedIntSlots) rewardedIntWantedVisible[ref] = displayImmediately;
}

void AdMob_Manager::PreloadRewardedInterstitialAd() {
    for (int i = 0; i < totalRewardedIntSlots; ++i) LoadRewardedInterstitialAd(false, i);
}

void AdMob_Manager::RequestRewardedInterstitial(int ref) {
    if (auto& old = adMobRewardedInterstitialAd[ref]) {
        old->Destroy();
        old = nullptr;
    }
    std::optional<std::string> unitId = UnitIdFor(AdKind::RewardedInterstitial, ref);
    if (!unitId) {
        // No answer will follow, so the slot must stop counting as loading or it could not be
        // loaded later.
        rewardedIntIsLoading[ref] = false;
        return;
    }
    int request = rewardedIntRequestId_[ref];
    engine::Ref<AdMob_Manager> self = this;
    ad_wiring::LoadFullScreenAd<RewardedInterstitialAd>(
        *unitId, GenerateAdRequest(),
        [self, ref, request] { return self && request == self->rewardedIntRequestId_[ref]; },
        [self, ref](std::shared_ptr<RewardedInterstitialAd> ad) {
            self->RewardedInterstitialLoaded(ref, ad);
        },
        [self, ref](const LoadAdError& error) { self->RewardedInterstitialFailed(ref, error); });
}

void AdMob_Manager::RewardedInterstitialLoaded(int ref,
                                               std::shared_ptr<RewardedInterstitialAd> ad) {
    adMobRewardedInterstitialAd[ref] = ad;
    engine::Ref<AdMob_Manager> self = this;
    std::weak_ptr<RewardedInterstitialAd> weak = ad;
    std::string unitId = ad->GetAdUnitID();
    ad_wiring::WireFullScreenEvents(
        *ad,
        [self, ref, weak] {
            // The slot must hold this very advert. Late events of one that was replaced or
            // destroyed are dropped, and two null pointers do not count as a match.
            return self && self->adMobRewardedInterstitialAd[ref] &&
                   self->adMobRewardedInterstitialAd[ref] == weak.lock();
        },
        [self, ref] {
            self->DebugLog("AdMob Debug - Rewarded Interstitial ad visible");
            self->rewardedIntIsVisible[ref] = true;
            ++self->rewardedInterstitialShown;
            OnRewardedInterstitialAdShown.Invoke();
        },
        [self, ref] {
            self->DebugLog("AdMob Debug - Rewarded Interstitial ad closed");
            // The slot is free again before listeners hear of the close, so the reload that starts
            // after the delay passes the pending test.
            self->rewardedIntIsReady[ref] = self->rewardedIntIsVisible[ref] =
                self->rewardedIntIsLoading[ref] = false;
            OnRewardedInterstitialAdClosed.Invoke();
            self->StartRoutine(self->ReloadRewardAfterClose(AdKind::RewardedInterstitial, ref));
        },
        [self, unitId, weak](const AdValue& value) {
            auto ad = weak.lock();
            if (self) self->AdPaidEvent(unitId, ad ? &ad->GetResponseInfo() : nullptr, value);
        });

    DebugLog("AdMob Debug - Rewarded Interstitial ad loaded");
    if (!hasLoadedAnyRewardedInt) {
        hasLoadedAnyRewardedInt = true;
        SendLoadTime("first_rwint_load");
    }
    rewardedIntIsReady[ref] = true;
    rewardedIntIsLoading[ref] = false;
    rewardedIntFloorGroupAttemptedRetries[ref] = 0;
    rewardedIntWantedFloorId[ref] = 0;
    OnRewardedInterstitialAdReady.Invoke(ad);
    if (rewardedIntWantedVisible[ref]) ShowRewardedInterstitialAd(ref);
}

void AdMob_Manager::RewardedInterstitialFailed(int ref, const LoadAdError& error) {
    DebugLogError("AdMob Debug - Error: " + error.ToString());
    if (const ResponseInfo* response = error.GetResponseInfo())
        DebugLogError("AdMob Debug - Mediation Response: " + response->ToString());
    ReportLoadError(AdKind::RewardedInterstitial, error);
    // As with reward adverts, the slot is released before the listeners and the retry, which may
    // want to load it again.
    rewardedIntIsReady[ref] = false;
    rewardedIntIsLoading[ref] = false;
    OnRewardedInterstitialAdFailedToLoad.Invoke(error);
    AttemptRetry(AdKind::RewardedInterstitial, ref);
}

void AdMob_Manager::ShowRewardedInterstitialAd(int rewardIntRefId) {
    if (!Usable() || totalRewardedIntSlots <= 0) return;
    int ref = rewardIntRefId;
    if (ref < 0 || ref >= totalRewardedIntSlots) return;
    DebugLog("AdMob Debug - ShowRewardedInterstitialAd()");
    rewardedIntWantedVisible[ref] = true;
    if (rewardedIntIsVisible[ref]) return;
    if (!rewardedIntIsReady[ref]) {
        // The forced form records the wish to show, and RewardedInterstitialLoaded acts on it when
        // the advert arrives.
        LoadRewardedInterstitialAd(true, ref, true);
        return;
    }
    std::shared_ptr<RewardedInterstitialAd> ad = adMobRewardedInterstitialAd[ref];
    if (!ad) return;
    engine::Ref<AdMob_Manager> self = this;
    ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ad] {
        ad->Show([self](std::optional<Reward> reward) {
            if (!reward) return;
            // The reward arrives in the SDK's callback, so it is copied and queued for the main
            // thread, where the manager is tested again before listeners are told.
            ads::MobileAdsEventExecutor::ExecuteInUpdate([self, reward] {
                if (!self) return;
                self->DebugLog("AdMob Debug - Rewarded Interstitial ad rewarded");
                OnRewardedInterstitialAdRewarded.Invoke(*reward);
            });
        });
    });
}

void AdMob_Manager::DestroyRewardedInterstitialAd(int rewardIntRefId) {
    int ref = rewardIntRefId;
    if (ref < 0 || ref >= totalRewardedIntSlots) return;
    rewardedIntIsReady[ref] = rewardedIntIsLoading[ref] = rewardedIntIsVisible[ref] =
        rewardedIntWantedVisible[ref] = false;
    ++rewardedIntRequestId_[ref];
    DebugLog("AdMob Debug - DestroyRewardedInterstitialAd()");
    // The slot is emptied at once, while Destroy waits for the queue. The lambda holds the advert
    // until then, and a new load can fill the slot without this Destroy touching the new advert.
    std::shared_ptr<RewardedInterstitialAd> ad = std::move(adMobRewardedInterstitialAd[ref]);
    adMobRewardedInterstitialAd[ref] = nullptr;
    if (ad) ads::MobileAdsEventExecutor::ExecuteInUpdate([ad] { ad->Destroy(); });
}

void AdMob_Manager::DestroyRewardedInterstitialAd() {
    for (int i = 0; i < totalRewardedIntSlots; ++i) DestroyRewardedInterstitialAd(i);
}
