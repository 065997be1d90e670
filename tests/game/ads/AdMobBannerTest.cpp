// Banners: the overlay count, the remembered request, size reloads, the
// preload before readiness, retries and the one active slot.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "services/ads/BannerView.h"
#include "services/ads/MobileAds.h"
#include "tests/game/ads/AdsFixture.h"

namespace ads = services::ads;

namespace {

// A test calls Start first, then ShowLoaded or its own LoadBannerAd, and then reads the manager's
// arrays, which are indexed by slot. Slot i has the single floor Unit(200 + i), so the unit id of
// a load tells which slot asked for it.
class AdMobBannerTest : public AdsFixture {
protected:
    // Banner slots of one floor each; nothing is preloaded unless a test asks.
    void Start(int slots = 1, std::function<void(AdMob_Manager&)> configure = {}) {
        PlatformAdData ids;
        std::vector<std::vector<std::string>> floors;
        for (int i = 0; i < slots; ++i) floors.push_back({Unit(200 + i)});
        ids.bannerFloorData = Slots(floors);
        CreateManager(ids, [&](AdMob_Manager& m) {
            // The preload is turned off before the test's own settings are applied, so a test can
            // turn it on again.
            m.mainPreloadBannerType = BannerSizeType::NONE;
            if (configure) configure(m);
        });
        StartAds();
    }
    // Loads slot `ref` shown at the top and waits until it is on screen.
    void ShowLoaded(int ref = 0) {
        ads->LoadBannerAd(AdSize::Banner, AdPosition::Top, true, ref);
        // A time-out here ends the helper but not the test that called it.
        ASSERT_TRUE(RunUntil([&] { return OnScreen(ref); }));
    }
    // The view and the manager have to agree that the banner is visible. A slot without a view,
    // such as one emptied for a reload, counts as not on screen.
    bool OnScreen(int ref) const {
        auto& view = ads->adMobBanner[ref];
        return view && view->IsShowing() && ads->bannerIsVisible[ref];
    }
};

// Two overlays, then one show: still hidden. The second show gives back what the banner was
// before the first overlay.
class BannerOverlayTest : public AdMobBannerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BannerOverlayTest, OverlaysHideTheBannerAndTheLastOneGivesItBack) {
    bool visibleBefore = GetParam();
    {
        Start();
        ShowLoaded();
        // HideBannerAd(false) hides the banner without counting an overlay, which is why the depth
        // below is 2 and not 3 in this case.
        if (!visibleBefore) ads->HideBannerAd(false);
        Frame();
        ads->HideBannerAd(true);
        ads->HideBannerAd(true);
        EXPECT_EQ(ads->bannerOverlayDepth, 2);
        Frame();
        EXPECT_FALSE(OnScreen(0));
        ads->ShowBannerAd(ads->activeBannerRefId, false);
        Frame();
        EXPECT_FALSE(OnScreen(0)) << "one overlay is still up";
        ads->ShowBannerAd(ads->activeBannerRefId, false);
        Frame();
        EXPECT_EQ(ads->bannerOverlayDepth, 0);
        EXPECT_EQ(OnScreen(0), visibleBefore);
        EXPECT_EQ(ads->bannerWantedVisible[0], visibleBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(VisibleOrHiddenBefore, BannerOverlayTest, ::testing::Bool());

TEST_F(AdMobBannerTest, AForcedShowShowsThroughOverlaysAndClearsTheCount) {
    Start();
    ShowLoaded();
    ads->HideBannerAd(true);
    ads->HideBannerAd(true);
    // An unforced show would take the count from 2 to 1 and leave the banner hidden; the forced
    // one clears it in one call.
    ads->ShowBannerAd(0, true);
    Frame();
    EXPECT_EQ(ads->bannerOverlayDepth, 0);
    EXPECT_TRUE(OnScreen(0));
}

// The banner is loaded at the top; then asked again.
struct SecondRequest {
    const char* name;
    AdSize size;
    AdPosition position;
    // Total banner loads at the end, the first included: 1 means the loaded banner was used again,
    // 2 that a new one was fetched.
    std::size_t loads;
    bool atBottom;
};

class BannerSecondRequestTest : public AdMobBannerTest,
                                public ::testing::WithParamInterface<SecondRequest> {};

TEST_P(BannerSecondRequestTest, ASecondRequestShowsMovesOrReloadsByWhatChanged) {
    const SecondRequest& c = GetParam();
    Start();
    ShowLoaded();
    // The banner is hidden first, so that seeing it again is the work of the second request.
    ads->HideBannerAd(false);
    Frame();
    ads->LoadBannerAd(c.size, c.position, true, 0);
    // Two loads stand for a changed size. Nine frames stop just short of the new load, while the
    // slot is empty and one load is on record.
    if (c.loads == 2) {
        RunFrames(9);
        EXPECT_EQ(Loads("banner").size(), 1u) << "the reload waits 10 frames";
        EXPECT_FALSE(ads->adMobBanner[0]) << "the old banner is destroyed";
    }
    ASSERT_TRUE(RunUntil([&] { return OnScreen(0); }));
    EXPECT_EQ(Loads("banner").size(), c.loads);
    auto& view = ads->adMobBanner[0];
    EXPECT_EQ(view->GetAdSize(), c.size);
    // Y counts down from the top edge: on a screen 1000 pixels high, a banner of 100 pixels at the
    // bottom would have Y = 900.
    int bottom = engine::Screen::height() - static_cast<int>(view->GetHeightInPixels());
    EXPECT_EQ(view->Y(), c.atBottom ? bottom : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BannerSecondRequestTest,
    ::testing::Values(SecondRequest{"SameSizeAndPlace", AdSize::Banner, AdPosition::Top, 1, false},
                      SecondRequest{"SameSizeNewPlace", AdSize::Banner, AdPosition::Bottom, 1,
                                    true},
                      SecondRequest{"NewSize", AdSize::Leaderboard, AdPosition::Top, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Slot 0 is the active, shown banner; slot 1 is asked for another size.
TEST_F(AdMobBannerTest, ASizeReloadDestroysTheSlotItReloads) {
    Start(2);
    // Slot 1 is loaded without being shown and slot 0 is shown afterwards, so the later reload
    // concerns a slot that is not the active one.
    ads->LoadBannerAd(AdSize::Banner, AdPosition::Bottom, false, 1);
    ASSERT_TRUE(RunUntil([&] { return bool(ads->bannerIsReady[1]); }));
    ShowLoaded(0);
    // Holding the view itself lets the check below tell the same banner from an equal one made
    // anew.
    std::shared_ptr<ads::BannerView> shown = ads->adMobBanner[0];
    ads->LoadBannerAd(AdSize::MediumRectangle, AdPosition::Bottom, false, 1);
    // bannerIsReady[1] was true before this request, so the frames first run past the 10-frame
    // delay; only then does waiting for the flag mean the new banner.
    RunFrames(12);
    ASSERT_TRUE(RunUntil([&] { return bool(ads->bannerIsReady[1]); }));
    EXPECT_EQ(ads->adMobBanner[0], shown);
    EXPECT_TRUE(OnScreen(0));
    EXPECT_EQ(ads->activeBannerRefId, 0);
    EXPECT_EQ(ads->adMobBanner[1]->GetAdSize(), AdSize::MediumRectangle);
}

// Asked before the manager is ready: a smart banner is preloaded where it was asked for; any
// other size cancels the slot's preload.
class BannerBeforeReadinessTest : public AdMobBannerTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(BannerBeforeReadinessTest, ARequestBeforeReadinessShapesThePreload) {
    bool smart = GetParam();
    PlatformAdData ids;
    ids.bannerFloorData = Slots({{Unit(210)}});
    // The fixture's Start is not used: it would turn off the preload and leave no moment between
    // creating the manager and starting the ads for an early request.
    CreateManager(ids);
    Frame();
    ads->LoadBannerAd(smart ? AdSize::SmartBanner : AdSize::Leaderboard, AdPosition::Bottom, true,
                      0);
    StartAds();
    RunRealSeconds(1);
    ASSERT_EQ(Loads("banner").size(), smart ? 1u : 0u);
    if (!smart) return;
    EXPECT_EQ(ads->bannerInMemoryPosition[0], AdPosition::Bottom);
    EXPECT_TRUE(OnScreen(0)) << "it was asked to show";
    // A smart banner is not loaded under its own size type; the view reports an anchored adaptive
    // one.
    EXPECT_EQ(ads->adMobBanner[0]->GetAdSize().AdType(), AdSize::Type::AnchoredAdaptive);
}

INSTANTIATE_TEST_SUITE_P(SmartOrOther, BannerBeforeReadinessTest, ::testing::Bool());

TEST_F(AdMobBannerTest, ARetryRepeatsTheFailedSlotsRememberedRequest) {
    WriteNetwork(R"({"fill": false})");
    Start(2);
    ads->LoadBannerAd(AdSize::Leaderboard, AdPosition::BottomLeft, true, 1);
    // One load on record and no loading flag mean that the first attempt has failed; the network
    // is changed only then, so the retry is the load that fills.
    ASSERT_TRUE(RunUntil([&] { return Loads("banner").size() == 1 && !ads->bannerIsLoading[1]; }));
    WriteNetwork(R"({"fill": true})");
    // No load may come within 19 s and the banner has to be up within 2 s more, which places the
    // retry at about 20 s.
    RunRealSeconds(19);
    EXPECT_EQ(Loads("banner").size(), 1u) << "one floor: the first retry waits 20 s";
    ASSERT_TRUE(RunUntil([&] { return OnScreen(1); }, 2));
    auto& view = ads->adMobBanner[1];
    // Unit, size and corner all match the request for slot 1, so the retry used what that slot
    // remembered.
    EXPECT_EQ(Loads("banner").back().adUnitId, Unit(201));
    EXPECT_EQ(view->GetAdSize(), AdSize::Leaderboard);
    EXPECT_EQ(view->X(), 0);
    EXPECT_EQ(view->Y(), engine::Screen::height() - static_cast<int>(view->GetHeightInPixels()));
    EXPECT_FALSE(ads->adMobBanner[0]);
}

TEST_F(AdMobBannerTest, OnlyTheActiveSlotIsShown) {
    Start(2);
    ShowLoaded(0);
    // This form takes x and y in place of a named position, here 0 and 100.
    ads->LoadBannerAd(AdSize::Banner, 0, 100, true, 1);
    ASSERT_TRUE(RunUntil([&] { return OnScreen(1); }));
    EXPECT_FALSE(OnScreen(0));
    // The wish to show slot 0 is dropped too, not just its visibility, so it does not compete with
    // slot 1.
    EXPECT_FALSE(ads->bannerWantedVisible[0]);
    EXPECT_EQ(ads->activeBannerRefId, 1);
    EXPECT_EQ(ads->adMobBanner[1]->Y(), 100);
    // Slot 0 still has its loaded banner, so one frame is enough to bring it back.
    ads->ShowBannerAd(0, false);
    Frame();
    EXPECT_TRUE(OnScreen(0));
    EXPECT_FALSE(OnScreen(1));
}

}  // namespace
