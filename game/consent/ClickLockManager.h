#pragma once
// The full-screen blocker shown while the game waits for something outside its
// control (the consent SDK, an advert, launching the store). Locks nest: each
// show pushes an entry, each hide pops one, and the blocker goes with the last.
// A lock may offer its skip button after 20 s of unscaled time with the app in
// focus and not paused. A banner advert that was visible when the first lock
// came is hidden while any lock is up and comes back when the last one goes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

struct ActiveClickLockStorage {
    ActiveClickLockStorage(std::string text, bool allowShowSkipAfterTime, bool doSilentSkip)
        : centerTextString(std::move(text)),
          showSkipAfterTime(allowShowSkipAfterTime),
          silentSkip(doSilentSkip) {}
    std::string centerTextString;
    bool showSkipAfterTime = true;
    bool silentSkip = false;
    float visibleTime = 0;
};

class ClickLockManager : public engine::Component {
public:
    static constexpr float kSkipAfterSeconds = 20;

    static engine::Ref<ClickLockManager> Instance;

    std::vector<ActiveClickLockStorage> activeClickLocks;
    int activeClickLockCount = 0;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> skipOverlay;
    bool isVisible = false;
    bool appInFocus = true;
    bool appIsPaused = false;
    bool wasAdMobBannerVisible = false;
    int adMobBannerHideDepth = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void ShowClickLock(const std::string& message, bool showSkipAfterTime = true,
                       bool closeAllPrevious = false, bool instantlyShowSkip = false,
                       bool silentSkip = false, bool opaqueBackground = true);
    void HideClickLock();
    // The skip button: takes down the top lock.
    void SkipClickLock();
    void ResetTimer();

private:
    void ShowSkip(bool show);
    void GiveBackBanner();
};
