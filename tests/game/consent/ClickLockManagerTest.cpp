// The click lock: nesting, the skip after 20 s of unscaled focused time, and
// the banner it hides while any lock is up.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/consent/ClickLockManager.h"
#include "services/ads/BannerView.h"
#include "tests/game/ads/AdsFixture.h"

using engine::GameObject;

namespace {

class ClickLockManagerTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        engine::BuildScope scope;
        lock = GameObject::Create("ClickLock")->AddComponent<ClickLockManager>();
        lock->container = GameObject::Create("Blocker");
        lock->skipOverlay = GameObject::Create("Skip");
        lock->container->SetActive(false);
        lock->skipOverlay->SetActive(false);
    }
    void TearDown() override {
        engine::Time::setTimeScale(1);
        AdsFixture::TearDown();
    }
    bool Blocked() const { return lock->isVisible && lock->container->activeSelf(); }
    bool SkipShown() const { return lock->skipOverlay->activeSelf(); }

    // Adverts started with banner slot 0 loaded at the top and on screen.
    void ShowBanner() {
        PlatformAdData ids;
        ids.bannerFloorData = Slots({{Unit(300)}});
        CreateManager(ids,
                      [](AdMob_Manager& m) { m.mainPreloadBannerType = BannerSizeType::NONE; });
        StartAds();
        ads->LoadBannerAd(AdSize::Banner, AdPosition::Top, true, 0);
        ASSERT_TRUE(RunUntil([this] { return BannerOnScreen(); }));
    }
    bool BannerOnScreen() const {
        auto& view = ads->adMobBanner[0];
        return view && view->IsShowing() && ads->bannerIsVisible[0];
    }

    ClickLockManager* lock = nullptr;
};

}  // namespace

TEST_F(ClickLockManagerTest, LocksNestAndTheBlockerGoesWithTheLast) {
    lock->ShowClickLock("Loading");
    lock->ShowClickLock("Loading");
    EXPECT_EQ(lock->activeClickLockCount, 2);
    lock->HideClickLock();
    EXPECT_TRUE(Blocked()) << "one lock is still up";
    lock->HideClickLock();
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(lock->activeClickLockCount, 0);

    lock->HideClickLock();  // nothing to take down
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(lock->activeClickLockCount, 0);

    lock->ShowClickLock("Loading");
    lock->ShowClickLock("Loading");
    lock->ShowClickLock("Launching App Store", true, true);
    EXPECT_EQ(lock->activeClickLockCount, 1) << "closing all previous leaves this one";
    EXPECT_EQ(lock->activeClickLocks.back().centerTextString, "Launching App Store");
    lock->SkipClickLock();
    EXPECT_FALSE(Blocked());
}

// The skip button comes after 20 s of real time with the app in focus and not paused; the game's
// own time scale does not matter, losing focus or pausing starts the count again.
TEST_F(ClickLockManagerTest, TheSkipComesAfterTwentySecondsOfUnscaledFocusedTime) {
    engine::Time::setTimeScale(0);
    lock->ShowClickLock("Loading");
    RunSeconds(19.9f);
    EXPECT_FALSE(SkipShown());
    RunSeconds(0.2f);
    EXPECT_TRUE(SkipShown()) << "twenty seconds, however the game's clock runs";

    for (bool focus : {true, false}) {
        SCOPED_TRACE(focus ? "focus lost" : "paused");
        RunSeconds(10);
        if (focus)
            world().SendFocus(false);
        else
            world().SendPause(true);
        EXPECT_FALSE(SkipShown()) << "the count starts again";
        RunSeconds(30);
        EXPECT_FALSE(SkipShown()) << "no count while away";
        if (focus)
            world().SendFocus(true);
        else
            world().SendPause(false);
        RunSeconds(19.9f);
        EXPECT_FALSE(SkipShown());
        RunSeconds(0.2f);
        EXPECT_TRUE(SkipShown());
    }
    lock->SkipClickLock();
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(SkipShown());
}

TEST_F(ClickLockManagerTest, WhichLocksOfferTheSkip) {
    lock->ShowClickLock("Loading", false);
    RunSeconds(25);
    EXPECT_FALSE(SkipShown()) << "a lock without a skip";
    lock->ShowClickLock("Loading", true, false, true);
    EXPECT_TRUE(SkipShown()) << "shown at once when asked";
    lock->HideClickLock();
    EXPECT_FALSE(SkipShown()) << "the lock under it offers none";
    lock->HideClickLock();

    lock->ShowClickLock("Loading");
    RunSeconds(21);
    lock->ShowClickLock("Loading");
    EXPECT_FALSE(SkipShown()) << "a new lock hides the skip";
    lock->HideClickLock();
    EXPECT_TRUE(SkipShown()) << "back to the lock that has waited long enough";
}

// A banner visible under the first lock is hidden while any lock is up and comes back when
// the last one goes, however the locks nest.
TEST_F(ClickLockManagerTest, TheBannerComesBackWhenTheLastLockGoes) {
    struct Case {
        const char* what;
        int locks;
        bool closeAllPrevious;  // the last lock closes the earlier ones
    } cases[] = {
        {"one lock", 1, false},
        {"two locks", 2, false},
        {"three locks", 3, false},
        {"a lock that closes the others", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ShowBanner();
        for (int i = 0; i < c.locks; ++i)
            lock->ShowClickLock("Loading", true, c.closeAllPrevious && i == c.locks - 1);
        Frame();
        EXPECT_FALSE(BannerOnScreen());
        while (lock->activeClickLockCount > 1) {
            lock->HideClickLock();
            Frame();
            EXPECT_FALSE(BannerOnScreen()) << "a lock is still up";
        }
        lock->HideClickLock();
        ASSERT_TRUE(RunUntil([this] { return BannerOnScreen(); }, 1));
        EXPECT_EQ(ads->bannerOverlayDepth, 0);
        EXPECT_EQ(lock->adMobBannerHideDepth, 0);
    }
}

TEST_F(ClickLockManagerTest, ABannerThatWasHiddenStaysHidden) {
    ShowBanner();
    ads->HideBannerAd(false);
    lock->ShowClickLock("Loading");
    lock->ShowClickLock("Loading");
    lock->HideClickLock();
    lock->HideClickLock();
    lock->HideClickLock();  // one too many
    RunSeconds(1);
    EXPECT_FALSE(BannerOnScreen());
    EXPECT_FALSE(ads->bannerWantedVisible[0]);
}
