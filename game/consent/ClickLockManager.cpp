#include "game/consent/ClickLockManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/AdMob_Manager.h"

engine::Ref<ClickLockManager> ClickLockManager::Instance;

void ClickLockManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
}

void ClickLockManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void ClickLockManager::ShowClickLock(const std::string& message, bool showSkipAfterTime,
                                     bool closeAllPrevious, bool instantlyShowSkip, bool silentSkip,
                                     bool) {
    // Closing the earlier locks keeps the banner they hid: it comes back with this one.
    if (closeAllPrevious) {
        activeClickLocks.clear();
        activeClickLockCount = 0;
    }
    activeClickLocks.emplace_back(message, showSkipAfterTime, silentSkip);
    activeClickLockCount = static_cast<int>(activeClickLocks.size());
    ShowSkip(instantlyShowSkip);
    if (container) container->SetActive(true);
    isVisible = true;

    AdMob_Manager* ads = AdMob_Manager::instance.get();
    int banner = ads ? ads->activeBannerRefId : -1;
    bool bannerShown = ads && banner >= 0 &&
                       banner < static_cast<int>(ads->bannerWantedVisible.size()) &&
                       ads->bannerWantedVisible[banner];
    if (bannerShown) {
        // Only the lock that first hid the banner says it was there; a later lock finds it
        // hidden by the earlier one, which must not make the banner forgotten.
        if (adMobBannerHideDepth == 0) wasAdMobBannerVisible = true;
        ++adMobBannerHideDepth;
        ads->HideBannerAd(true);
    }
}

void ClickLockManager::HideClickLock() {
    if (!activeClickLocks.empty()) {
        activeClickLocks.pop_back();
        activeClickLockCount = static_cast<int>(activeClickLocks.size());
    }
    if (activeClickLocks.empty()) {
        ShowSkip(false);
        if (container) container->SetActive(false);
        isVisible = false;
        GiveBackBanner();
        return;
    }
    const ActiveClickLockStorage& top = activeClickLocks.back();
    ShowSkip(top.showSkipAfterTime && top.visibleTime >= kSkipAfterSeconds);
}

void ClickLockManager::GiveBackBanner() {
    // Each overlay hide is undone with one show; the ad manager brings the banner back with
    // the last of them, as it was before the first.
    AdMob_Manager* ads = AdMob_Manager::instance.get();
    int depth = adMobBannerHideDepth;
    adMobBannerHideDepth = 0;
    wasAdMobBannerVisible = false;
    if (!ads) return;
    for (int i = 0; i < depth; ++i) ads->ShowBannerAd(ads->activeBannerRefId, false);
}

void ClickLockManager::SkipClickLock() {
    if (!activeClickLocks.empty()) HideClickLock();
}

void ClickLockManager::ResetTimer() {
    for (ActiveClickLockStorage& lock : activeClickLocks) lock.visibleTime = 0;
    ShowSkip(false);
}

void ClickLockManager::Update() {
    if (!isVisible || !appInFocus || appIsPaused) return;
    bool skip = false;
    for (ActiveClickLockStorage& lock : activeClickLocks) {
        if (!lock.showSkipAfterTime) continue;
        lock.visibleTime += engine::Time::unscaledDeltaTime();
        skip |= lock.visibleTime >= kSkipAfterSeconds;
    }
    if (skip) ShowSkip(true);
}

void ClickLockManager::OnApplicationFocus(bool hasFocus) {
    appInFocus = hasFocus;
    ResetTimer();
}

void ClickLockManager::OnApplicationPause(bool paused) {
    appIsPaused = paused;
    ResetTimer();
}

void ClickLockManager::ShowSkip(bool show) {
    if (skipOverlay) skipOverlay->SetActive(show);
}
