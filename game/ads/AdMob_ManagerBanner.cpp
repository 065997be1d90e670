// The banner kind of AdMob_Manager: one banner view per slot, loaded hidden
// and shown while a screen wants it; the last request of each slot is kept so
// retries and shows can repeat it; one slot is active at a time; overlays
// (the wait screen, the click lock) hide the banner and give it back.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/ads/AdMob_Manager.h"
#include "services/ads/BannerView.h"
#include "services/ads/MobileAdsEventExecutor.h"

namespace ads = services::ads;

namespace {
// A banner whose size changes is destroyed and loaded again this many frames later.
constexpr int kReloadWaitFrames = 10;

// Anything without its own case, NONE included, becomes a smart banner. PreloadBannerAd therefore
// has to skip NONE itself before it asks for a size.
AdSize SizeOf(BannerSizeType type) {
    switch (type) {
        case BannerSizeType::MEDIUMRECTANGLE:
            return AdSize::MediumRectangle;
        case BannerSizeType::LEADERBOARD:
            return AdSize::Leaderboard;
        case BannerSizeType::BANNER:
            return AdSize::Banner;
        default:
            return AdSize::SmartBanner;
    }
}
}  // namespace

// A custom width and height gives false unless the resulting size equals one of these five.
bool AdMob_Manager::IsStandardBannerSize(const AdSize& adSize) {
    return adSize == AdSize::Banner || adSize == AdSize::Leaderboard ||
           adSize == AdSize::MediumRectangle || adSize == AdSize::SmartBanner ||
           adSize == AdSize::IABBanner;
}

// --- loads ---

void AdMob_Manager::LoadBannerAd(AdSize adSize, AdPosition adPosition, bool displayImmediately,
                                 int bannerRefId) {
    LoadBannerAt(adSize, adPosition, {}, displayImmediately, bannerRefId);
}

// Passing nullopt as the position is what marks a request by coordinates. LoadBannerAt chooses its
// branch by that, not by the values in xy.
void AdMob_Manager::LoadBannerAd(AdSize adSize, int xPos, int yPos, bool displayImmediately,
                                 int bannerRefId) {
    LoadBannerAt(adSize, std::nullopt, {xPos, yPos}, displayImmediately, bannerRefId);
}

void AdMob_Manager::LoadBannerAd(int width, int height, int adLayout, bool displayImmediately) {
    // The range is tested on the plain integer because the cast below does no checking of its own:
    // -1, or a number past Center, would become an enum value that names no position.
    if (width <= 0 || height <= 0 || adLayout < 0 ||
        adLayout > static_cast<int>(AdPosition::Center)) {
        engine::Debug::LogError("A banner of " + std::to_string(width) + "x" +
                                std::to_string(height) + " at layout " + std::to_string(adLayout) +
                                " cannot be shown; it needs a positive size and a known layout");
        return;
    }
    // This overload has no slot parameter, so its request goes to slot 0.
    LoadBannerAd(AdSize(width, height), static_cast<AdPosition>(adLayout), displayImmediately, 0);
}

void AdMob_Manager::LoadBannerAd(int width, int height, int xPos, int yPos, bool displayImmediately,
                                 int bannerRefId) {
    // Only the size is checked here. The coordinates go on as given, negative ones included.
    if (width <= 0 || height <= 0) {
        engine::Debug::LogError("A banner of " + std::to_string(width) + "x" +
                                std::to_string(height) +
                                " cannot be shown; it needs a positive size");
        return;
    }
    LoadBannerAd(AdSize(width, height), xPos, yPos, displayImmediately, bannerRefId);
}

// Repeats the slot's remembered request, and does nothing when the slot has no remembered size.
// With forcedInternalCall the wish to be visible is recorded after the request instead of being
// passed along with it.
void AdMob_Manager::LoadBannerAd(bool displayImmediately, bool forcedInternalCall,
                                 int bannerRefId) {
    if (!ValidBannerRef(bannerRefId) || !bannerInMemorySizeSet[bannerRefId]) return;
    if (!forcedInternalCall) {
        RepeatBannerRequest(bannerRefId, displayImmediately);
        return;
    }
    // Passing false keeps LoadBannerAt from changing the active slot, clearing the overlay count
    // or calling ShowBannerAd, which itself calls this overload. LoadBannerAt also writes false
    // into bannerWantedVisible, so the real wish must be stored after it returns. BannerLoaded
    // reads it there when the advert arrives.
    RepeatBannerRequest(bannerRefId, false);
    bannerWantedVisible[bannerRefId] = displayImmediately;
}

// Needs both a remembered size and a remembered position. The use-XY flag decides which of the two
// stored places is sent, so code that changes a slot's place has to keep that flag in step.
void AdMob_Manager::RepeatBannerRequest(int ref, bool displayImmediately) {
    if (!ValidBannerRef(ref) || !bannerInMemorySizeSet[ref] || !bannerInMemoryPositionSet[ref])
        return;
    if (bannerInMemoryUseXYPosition[ref])
        LoadBannerAt(*bannerInMemorySize[ref], std::nullopt, bannerInMemoryPositionXY[ref],
                     displayImmediately, ref);
    else
        LoadBannerAt(*bannerInMemorySize[ref], bannerInMemoryPosition[ref], {}, displayImmediately,
                     ref);
}

// Every load overload ends here. A slot that is loading, ready or visible is left alone, moved, or
// reloaded if the size differs; an idle slot gets a new request, or a changed preload while the
// ads are not initialized. An empty adPosition means that xy holds the place.
void AdMob_Manager::LoadBannerAt(AdSize adSize, std::optional<AdPosition> adPosition, IntVector2 xy,
                                 bool displayImmediately, int ref) {
    if (!enableAdMob) return;
    if (adPosition)
        DebugLog("AdMob Debug - LoadBannerAd(" + adSize.ToString() + ", " +
                 ads::AdPositionName(*adPosition) + ", " + Bool(displayImmediately) + ", " +
                 std::to_string(ref) + ")");
    else
        DebugLog("AdMob Debug - LoadBannerAd(" + adSize.ToString() + ", " + std::to_string(xy.x) +
                 ", " + std::to_string(xy.y) + ", " + Bool(displayImmediately) + ", " +
                 std::to_string(ref) + ")");
    if (!ValidBannerRef(ref)) {
        LogInvalidSlot(AdKind::Banner, ref);
        return;
    }
    // The switch hides the other slots first, so that two slots are not wanted at the same time. A
    // load that is not for immediate display leaves the active slot as it is.
    if (displayImmediately && ref != activeBannerRefId) SetActiveBannerRefId(ref);
    bannerWantedVisible[ref] = displayImmediately;
    // An immediate request overrides overlays that are still up: with the count at 0, the next
    // ShowBannerAd does not take the path that restores bannerPrevState.
    if (displayImmediately) bannerOverlayDepth = 0;

    if (bannerIsLoading[ref] || bannerIsReady[ref] || bannerIsVisible[ref]) {
        // The comparison uses the size that was asked for last, as stored by RequestBanner, and
        // not the size the view really got.
        bool sameSize = bannerInMemorySizeSet[ref] && bannerInMemorySize[ref] == adSize;
        // ShowBannerAd also copes with a banner that is still loading: it records the wish, and
        // BannerLoaded shows the banner later.
        auto showIfWanted = [&] {
            if (displayImmediately && !bannerIsVisible[ref]) ShowBannerAd(ref, true);
        };
        if (adPosition) {
            if (sameSize && bannerInMemoryPositionSet[ref] &&
                bannerInMemoryPosition[ref] == *adPosition) {
                showIfWanted();
                return;
            }
            // With the same size the loaded advert can be kept and only moved. The new place is
            // stored even before initialization, so that a later repeat of the request uses it.
            if (sameSize) {
                bannerInMemoryPosition[ref] = *adPosition;
                bannerInMemoryPositionSet[ref] = true;
                bannerInMemoryUseXYPosition[ref] = *adPosition == AdPosition::TopLeft;
                if (isAdMobInitialized) {
                    DebugLog(std::string("AdMob Debug - Repositioning AdMob Banner to ") +
                             ads::AdPositionName(*adPosition));
                    if (auto& view = adMobBanner[ref]) view->SetPosition(*adPosition);
                    showIfWanted();
                }
                return;
            }
            if (bannerInMemorySizeSet[ref])
                DebugLog("AdMob Debug - Loaded banner size: " +
                         std::to_string(bannerInMemorySize[ref]->Height()) + "x" +
                         std::to_string(bannerInMemorySize[ref]->Width()) +
                         " does not match wanted: " + std::to_string(adSize.Height()) + "x" +
                         std::to_string(adSize.Width()));
            else
                DebugLog("AdMob Debug - Banner in memory size not set..");
        } else if (sameSize) {
            if (isAdMobInitialized) {
                DebugLog("AdMob Debug - Repositioning AdMob Banner to " + std::to_string(xy.x) +
                         ", " + std::to_string(xy.y));
                // TopLeft is stored together with the coordinates because RequestBanner takes
                // TopLeft as the sign to build the view from xy.
                bannerInMemoryPosition[ref] = AdPosition::TopLeft;
                bannerInMemoryPositionXY[ref] = xy;
                bannerInMemoryPositionSet[ref] = bannerInMemoryUseXYPosition[ref] = true;
                engine::Ref<AdMob_Manager> self = this;
                // The slot is looked up again when the queued call runs, since its view may have
                // been destroyed or replaced by then.
                ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref, xy] {
                    if (self && self->adMobBanner[ref])
                        self->adMobBanner[ref]->SetPosition(xy.x, xy.y);
                });
                showIfWanted();
            }
            return;
        }
        // Reached when the size differs or none is remembered. The routine destroys the old view
        // and comes back to this method some frames later with the same arguments.
        StartRoutine(ReloadBannerAd(adSize, adPosition, xy, displayImmediately, ref));
        return;
    }

    if (isAdMobInitialized) {
        // Set before the request is queued, so that another load call in the meantime finds the
        // slot busy and does not queue a second request beside it.
        bannerIsLoading[ref] = true;
        // A request by coordinates travels on as TopLeft, and the comparison in the queued call
        // turns that back into the use-XY flag.
        AdPosition position = adPosition.value_or(AdPosition::TopLeft);
        engine::Ref<AdMob_Manager> self = this;
        ads::MobileAdsEventExecutor::ExecuteInUpdate([self, adSize, position, xy, ref] {
            if (self)
                self->RequestBanner(adSize, position, xy, position == AdPosition::TopLeft, ref);
        });
        return;
    }
    // Not ready yet: the preload at readiness takes a smart banner's place from this request;
    // any other size cancels the slot's preload.
    if (adSize == AdSize::SmartBanner)
        preloadBannerPosition[ref] = adPosition.value_or(AdPosition::Top);
    else
        preloadBannerType[ref] = BannerSizeType::NONE;
}

// Builds the slot's view, stores the request for later repeats and starts the load. Each early
// return clears bannerIsLoading, because LoadBannerAt has already set it and the slot would
// otherwise count as busy with no answer to come.
void AdMob_Manager::RequestBanner(AdSize adSize, AdPosition adPosition, IntVector2 xy, bool useXY,
                                  int ref) {
    if (!ValidBannerRef(ref)) {
        LogInvalidSlot(AdKind::Banner, ref);
        return;
    }
    if (SkipEmptySlot(AdKind::Banner, ref)) {
        bannerIsLoading[ref] = false;
        return;
    }
    AdSize actual = adSize;
    if (adSize == AdSize::SmartBanner && !useLegacySmartBanners)
        actual =
            AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    // The old view goes before the new one is made, so the slot never holds two. If no unit id is
    // found below, the slot is left empty.
    if (auto& old = adMobBanner[ref]) {
        old->Destroy();
        old = nullptr;
    }
    std::optional<std::string> unit = UnitIdFor(AdKind::Banner, ref);
    if (!unit) {
        bannerIsLoading[ref] = false;
        return;
    }
    const std::string& unitId = *unit;
    std::shared_ptr<BannerView> view = adPosition == AdPosition::TopLeft
                                           ? BannerView::Create(unitId, actual, xy.x, xy.y)
                                           : BannerView::Create(unitId, actual, adPosition);
    adMobBanner[ref] = view;

    bannerIsLoading[ref] = true;
    bannerIsVisible[ref] = false;
    bannerIsReady[ref] = false;
    // Stores the requested size and not the adaptive one. Example: a SmartBanner request may load
    // an adaptive size, but memory says SmartBanner, so the next SmartBanner request counts as the
    // same size and moves the banner instead of reloading it.
    bannerInMemorySize[ref] = adSize;
    bannerInMemoryPosition[ref] = adPosition;
    bannerInMemoryPositionXY[ref] = xy;
    bannerInMemorySizeSet[ref] = bannerInMemoryPositionSet[ref] = true;
    bannerInMemoryUseXYPosition[ref] = useXY;

    // Each answer is the slot's only while this view is still its view.
    engine::Ref<AdMob_Manager> self = this;
    // The callbacks are stored in the view itself. A shared pointer in them would make the view
    // own itself, and it would never be freed.
    std::weak_ptr<BannerView> weak = view;
    auto current = [self, ref, weak] {
        return self && self->adMobBanner[ref] && self->adMobBanner[ref] == weak.lock();
    };
    // Unlike the load callbacks this one does not ask whether the view is still current, so a
    // payment is passed on even after the slot has moved to another view. If the view is gone, the
    // response info is null.
    view->OnAdPaid = [self, weak, unitId](const AdValue& value) {
        ads::MobileAdsEventExecutor::ExecuteInUpdate([self, weak, unitId, value] {
            auto view = weak.lock();
            if (self) self->AdPaidEvent(unitId, view ? view->GetResponseInfo() : nullptr, value);
        });
    };
    view->OnBannerAdLoaded = [self, ref, current] {
        ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref, current] {
            if (current()) self->BannerLoaded(ref);
        });
    };
    view->OnBannerAdLoadFailed = [self, ref, current](const LoadAdError& error) {
        ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref, current, error] {
            if (current()) self->BannerFailed(ref, error);
        });
    };
    view->LoadAd(GenerateAdRequest());
    // The view stays hidden until BannerLoaded has read bannerWantedVisible, which may change
    // while the load is running.
    view->Hide();
}

// Runs only for the slot's current view. It resets the retry state, tells the listeners, and then
// shows or hides the banner according to the wish as it stands now.
void AdMob_Manager::BannerLoaded(int ref) {
    if (!isAdMobInitialized) return;
    DebugLog("AdMob Debug - Banner ad loaded");
    if (!hasLoadedAnyBanner) {
        hasLoadedAnyBanner = true;
        SendLoadTime("first_ban_load");
    }
    lastBannerLoadFailCode = -1;
    // Both flags must be set before ShowBannerAd below. With bannerIsReady still false it would
    // start another load or go on waiting instead of showing the banner.
    bannerIsReady[ref] = true;
    bannerIsLoading[ref] = false;
    bannerFloorGroupAttemptedRetries[ref] = 0;
    bannerWantedFloorId[ref] = 0;
    OnBannerAdReady.Invoke(adMobBanner[ref]);
    if (bannerWantedVisible[ref])
        ShowBannerAd(ref, false);
    else
        HideBannerAd(ref, false);
}

void AdMob_Manager::BannerFailed(int ref, const LoadAdError& error) {
    // In the editor a failure ends here: it is not reported and no retry starts.
    if (!isAdMobInitialized || engine::Application::isEditor()) return;
    DebugLogError("AdMob Debug - Failed to load banner ad! " + error.GetMessage());
    if (const ResponseInfo* response = error.GetResponseInfo())
        DebugLogError("AdMob Debug - Mediation Response: " + response->ToString());
    ReportLoadError(AdKind::Banner, error);
    // Cleared before the retry, because LoadBannerAt treats a slot that is loading or ready as
    // busy and would move or show it rather than request a new advert.
    bannerIsReady[ref] = false;
    bannerIsLoading[ref] = false;
    OnBannerAdFailedToLoad.Invoke(error);
    AttemptRetry(AdKind::Banner, ref);
}

// The forced destroy clears the slot's flags, so the LoadBannerAt call after the wait finds the
// slot idle and makes a new request, unless another load has claimed the slot in between.
engine::Routine AdMob_Manager::ReloadBannerAd(AdSize adSize, std::optional<AdPosition> adPosition,
                                              IntVector2 xy, bool displayImmediately, int ref) {
    DebugLog("AdMob Debug - Reloading banner ad..");
    // The slot being reloaded, whichever slot is active.
    DestroyBannerSlot(ref, true);
    for (int i = 0; i < kReloadWaitFrames; ++i) co_await engine::NextFrame{};
    LoadBannerAt(adSize, adPosition, xy, displayImmediately, ref);
}

// --- show, hide, destroy ---

void AdMob_Manager::ShowBannerAd(int bannerRefId, bool forceShow) {
    if (!enableAdMob || !ValidBannerRef(bannerRefId)) return;
    DebugLog("AdMob Debug - ShowBannerAd(" + Bool(forceShow) + ")");
    SetActiveBannerRefId(bannerRefId);
    int ref = activeBannerRefId;
    // A forced show drops all overlays at once. An unforced one gives back a single overlay, and
    // the banner returns only with the last of them.
    if (bannerOverlayDepth <= 0 || forceShow) {
        bannerOverlayDepth = 0;
        bannerWantedVisible[ref] = true;
    } else {
        DebugLog("AdMob Debug - bannerOverlayDepth was " + std::to_string(bannerOverlayDepth));
        // Example with a visible banner and two overlays: the count is 2, the first unforced show
        // lowers it to 1 and returns, the second lowers it to 0 and restores the state saved
        // before the first overlay.
        bannerOverlayDepth -= 1;
        if (bannerOverlayDepth > 0) return;
        DebugLog("AdMob Debug - bannerOverlayDepth is now " + std::to_string(bannerOverlayDepth) +
                 " setting wanted visible state to " + Bool(bannerPrevState));
        bannerWantedVisible[ref] = bannerPrevState;
        DebugLog("AdMob Debug - Banner wanted set to prev state: " + Bool(bannerPrevState));
    }
    if (!bannerWantedVisible[ref] || bannerIsVisible[ref]) return;
    // Nothing to show yet. The wish is already stored, so BannerLoaded will bring the slot back
    // here once its advert has arrived.
    if (!bannerIsReady[ref]) {
        if (!bannerIsLoading[ref])
            LoadBannerAd(true, true, ref);
        else
            DebugLog("AdMob Debug - Banner already loading, now we wait..");
        return;
    }
    if (!isAdMobInitialized) return;
    engine::Ref<AdMob_Manager> self = this;
    ads::MobileAdsEventExecutor::ExecuteInUpdate([self, ref] {
        // Still wanted when the frame gets to it: a hide in between wins.
        if (self && self->adMobBanner[ref] && self->bannerIsVisible[ref])
            self->adMobBanner[ref]->Show();
    });
    // Marks the slot visible at once, while the view itself appears when the queued call runs.
    // That call tests the same flag, which is how a hide in between can cancel it.
    if (!bannerIsVisible[ref]) BannerVisible(ref);
}

void AdMob_Manager::BannerVisible(int ref) {
    if (!isAdMobInitialized) return;
    DebugLog("AdMob Debug - Banner ad visible " + std::to_string(ref));
    bannerIsVisible[ref] = true;
    OnBannerAdShown.Invoke();
    // A listener of OnBannerAdShown may have hidden the banner, so the wish is read again after
    // the event.
    if (!bannerWantedVisible[ref]) HideBannerAd(ref, false);
}

// Hides all slots. With isOverlay the hide is counted, and it needs a matching unforced
// ShowBannerAd to give the banner back.
void AdMob_Manager::HideBannerAd(bool isOverlay) {
    DebugLog("AdMob Debug - HideBannerAd(" + Bool(isOverlay) + ")");
    if (isOverlay) {
        // Saved only for the first overlay and before the loop clears the wish. A second overlay
        // would find false there, and the banner would not come back after both had closed.
        if (bannerOverlayDepth == 0 && ValidBannerRef(activeBannerRefId))
            bannerPrevState = bannerWantedVisible[activeBannerRefId];
        bannerOverlayDepth += 1;
    }
    DebugLog("AdMob Debug - bannerOverlayDepth is now " + std::to_string(bannerOverlayDepth));
    for (int i = 0; i < totalBannerSlots; ++i) {
        if (!bannerWantedVisible[i] && !bannerIsVisible[i]) continue;
        // Remembered before the flag is cleared, so that a slot which was wanted but not yet
        // visible raises no closed event.
        bool wasVisible = bannerIsVisible[i];
        bannerWantedVisible[i] = false;
        bannerIsVisible[i] = false;
        if (adMobBanner[i] && isAdMobInitialized) adMobBanner[i]->Hide();
        if (wasVisible) OnBannerAdClosed.Invoke();
    }
}

void AdMob_Manager::HideBannerAd(int bannerRefId, bool isOverlay) {
    int ref = bannerRefId;
    DebugLog("AdMob Debug - HideBannerAd(" + std::to_string(ref) + ", " + Bool(isOverlay) + ")");
    if (!ValidBannerRef(ref)) return;
    // Only a hide of the active slot counts as an overlay, since bannerPrevState has room for one
    // slot's state.
    if (isOverlay && ref == activeBannerRefId) {
        if (bannerOverlayDepth == 0) bannerPrevState = bannerWantedVisible[ref];
        bannerOverlayDepth += 1;
    }
    DebugLog("AdMob Debug - bannerOverlayDepth is now " + std::to_string(bannerOverlayDepth));
    bool wasVisible = bannerIsVisible[ref];
    bannerWantedVisible[ref] = false;
    bannerIsVisible[ref] = false;
    if (adMobBanner[ref] && isAdMobInitialized) adMobBanner[ref]->Hide();
    if (wasVisible) OnBannerAdClosed.Invoke();
}

// Makes the slot active first, which also hides the others, even if the slot turns out to have no
// view.
void AdMob_Manager::DestroyBannerAd(int bannerRefId, bool forceDestroy) {
    if (!ValidBannerRef(bannerRefId)) return;
    SetActiveBannerRefId(bannerRefId);
    DestroyBannerAd(forceDestroy);
}

void AdMob_Manager::DestroyBannerAd(bool forceDestroy) {
    DebugLog("AdMob Debug - DestroyBannerAd(" + Bool(forceDestroy) + ")");
    DestroyBannerSlot(activeBannerRefId, forceDestroy);
}

// Without force a loaded view is kept and only hidden, so that it can be shown again without a new
// load. With force the flags are cleared and the view is released.
void AdMob_Manager::DestroyBannerSlot(int ref, bool forceDestroy) {
    if (!ValidBannerRef(ref)) return;
    bool hasView = static_cast<bool>(adMobBanner[ref]);
    if (!hasView || forceDestroy)
        bannerWantedVisible[ref] = bannerIsLoading[ref] = bannerIsReady[ref] =
            bannerIsVisible[ref] = false;
    if (!hasView) return;
    if (!forceDestroy) {
        HideBannerAd(false);
        return;
    }
    if (!isAdMobInitialized) return;
    // The slot is emptied now, so late load answers of this view no longer pass as current. The
    // queued call holds the pointer and keeps the view alive until Destroy has run.
    std::shared_ptr<BannerView> view = std::move(adMobBanner[ref]);
    adMobBanner[ref] = nullptr;
    ads::MobileAdsEventExecutor::ExecuteInUpdate([view] { view->Destroy(); });
}

// These hides are not overlay hides, so changing the slot leaves the overlay count and the saved
// state untouched.
void AdMob_Manager::SetActiveBannerRefId(int bannerRefId) {
    for (int i = 0; i < totalBannerSlots; ++i)
        if (i != bannerRefId && (bannerIsVisible[i] || bannerWantedVisible[i]))
            HideBannerAd(i, false);
    activeBannerRefId = bannerRefId;
}

void AdMob_Manager::PreloadBannerAd() {
    for (int i = 0; i < totalBannerSlots; ++i) {
        if (preloadBannerType[i] == BannerSizeType::NONE) continue;
        // A slot is also displayed if a load before initialization asked for it, since
        // LoadBannerAt stored that wish. If slots 0 and 1 are both set to display immediately,
        // slot 1 ends up active, because its load hides slot 0.
        LoadBannerAd(SizeOf(preloadBannerType[i]), preloadBannerPosition[i],
                     displayPreloadBannerImmediately[i] || bannerWantedVisible[i], i);
    }
}
