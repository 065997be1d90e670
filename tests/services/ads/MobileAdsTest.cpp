// The ads SDK stand-in: answers on its own thread after each unit's latency,
// the test advert page and its events, rewards, banners, the executor and the
// ad inspector.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ads/AdInspectorPage.h"
#include "services/ads/BannerView.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/MobileAds.h"
#include "services/ads/MobileAdsEventExecutor.h"
#include "services/ads/RewardedAd.h"
#include "services/ads/TestAdPage.h"
#include "services/native/DisplayInfo.h"
#include "tests/support/TestWorld.h"

namespace ads = services::ads;

namespace {

// No test gives this unit an entry of its own in the network file, so it gets the top-level
// values, or the defaults of a fill after 300 ms.
constexpr const char* kMobileAdsUnit = "ca-app-pub-1111111111111111/0000000001";

// Loads are answered on the SDK's thread while the main thread steps frames, so a test starts a
// request, runs frames until its callback has left a mark, and then checks what was recorded.
class MobileAdsTest : public testing_support::TestWorld {
protected:
    // The ads state, display provider and reachability are process-wide and would otherwise leak
    // into the next test. The queue is drained after the reset, so that work queued up to then is
    // not left for a later test.
    void TearDown() override {
        TestWorld::TearDown();
        ads::MobileAds::Reset();
        engine::MainThread::Drain();
        services::DisplayInfo::SetProvider(nullptr);
        engine::Application::setInternetReachability(2);
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Tests write it before their first ads call.
    void WriteNetwork(const std::string& json) {
        std::ofstream(dataDir().file(ads::AdNetworkConfig::kFileName)) << json;
    }
    double Now() const { return engine::Time::realtimeSinceStartupAsDouble(); }
    // Checks the condition before each frame, so one that already holds costs no frame. Running
    // out of time is not reported: the caller has to assert the result afterwards. A condition
    // that is always false turns this into a plain wait of the given length.
    void RunUntil(const std::function<bool()>& done, double seconds = 3) {
        double end = Now() + seconds;
        while (!done() && Now() < end) Frame();
    }

    // What a load answered, and where and when.
    struct Answer {
        std::shared_ptr<ads::InterstitialAd> ad;
        std::optional<ads::LoadAdError> error;
        bool onSdkThread = false;
        // Negative until the callback has run, which makes "at >= 0" the test for an answer of
        // either sort, advert or error.
        double at = -1;
    };
    // The callback shares ownership of the answer, so the record stays valid even if the caller
    // drops its copy first. The time is stored last, after the fields that waiting tests go on to
    // read.
    std::shared_ptr<Answer> LoadInterstitial(const std::string& unit = kMobileAdsUnit) {
        auto answer = std::make_shared<Answer>();
        ads::InterstitialAd::Load(unit, {}, [this, answer](auto ad, auto error) {
            answer->ad = ad;
            answer->error = error;
            answer->onSdkThread = !engine::MainThread::IsMainThread();
            answer->at = Now();  // the main thread waits in the frame meanwhile
        });
        return answer;
    }
    static engine::GameObject* Page() {
        return engine::GameObject::Find(ads::TestAdPage::kObjectName);
    }
    // Runs the button's click handlers directly, without pointer input. The page must be up, since
    // the lookups are used unchecked.
    static void TapClose() {
        engine::GameObject::Find(ads::TestAdPage::kCloseButtonName)
            ->GetComponent<engine::ui::Button>()
            ->onClick.Invoke();
    }
};

// Three outcomes are timed from just before the request: a fill after the default 0.3 s, the slow
// unit's configured error 9 after 0.5 s, and a malformed id refused at once with error 1. That
// last one carries no response info, while the no-fill error does.
TEST_F(MobileAdsTest, LoadsAnswerOnTheSdkThreadAfterTheUnitsLatency) {
    const std::string slow = "ca-app-pub-1111111111111111/0000000002";
    WriteNetwork(R"({"units": {")" + slow + R"(": {"latency_ms": 500, "fill": false,
                 "error_code": 9}}})");
    struct Case {
        std::string unit;
        double latency;
        std::optional<int> error;
        bool responseInfo;
    } cases[] = {
        {kMobileAdsUnit, 0.3, std::nullopt, true},
        {slow, 0.5, 9, true},
        {"ca-app-pub-123/456", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        double asked = Now();
        auto answer = LoadInterstitial(c.unit);
        RunUntil([&] { return answer->at >= 0; });
        EXPECT_TRUE(answer->onSdkThread);
        EXPECT_NEAR(answer->at - asked, c.latency, 0.03);
        ASSERT_EQ(answer->error.has_value(), c.error.has_value());
        EXPECT_EQ(answer->ad != nullptr, !c.error);
        // A filled load has no error to look into, so the remaining checks would read an empty
        // optional.
        if (!c.error) continue;
        EXPECT_EQ(answer->error->GetCode(), *c.error);
        EXPECT_EQ(answer->error->GetResponseInfo() != nullptr, c.responseInfo);
    }
}

// The unit would fill by default, so error 2 here comes from the missing connection and not from
// the network file.
TEST_F(MobileAdsTest, WithoutInternetALoadFailsWithTheNetworkError) {
    engine::Application::setInternetReachability(0);
    auto answer = LoadInterstitial();
    RunUntil([&] { return answer->at >= 0; });
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->GetCode(), 2);
}

TEST_F(MobileAdsTest, InitialisationReportsTheThreeAdaptersAndTheirLiveState) {
    // Chartboost is left out and so is ready at once; mintegral needs 100 ms, and -1 means the
    // video network never becomes ready.
    WriteNetwork(R"({"adapters": {"mintegral": 100, "videonetwork": -1}})");
    std::optional<ads::InitializationStatus> status;
    ads::MobileAds::Initialize([&](const ads::InitializationStatus& s) { status = s; });
    RunUntil([&] { return status.has_value(); });
    ASSERT_TRUE(status);
    // The same map is read before and after the wait without asking again, which is what shows
    // that the adapter states are live and not a snapshot.
    auto& map = status->getAdapterStatusMap();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].first, ads::MobileAds::kChartboostAdapter);
    EXPECT_EQ(map[1].first, ads::MobileAds::kMintegralAdapter);
    EXPECT_EQ(map[2].first, ads::MobileAds::kVideoNetworkAdapter);
    EXPECT_EQ(map[0].second.InitializationState(), ads::AdapterState::Ready);
    EXPECT_EQ(map[1].second.InitializationState(), ads::AdapterState::NotReady);
    // 0.12 s is just past mintegral's 100 ms.
    RunUntil([] { return false; }, 0.12);
    EXPECT_EQ(map[1].second.InitializationState(), ads::AdapterState::Ready);
    EXPECT_EQ(map[2].second.InitializationState(), ads::AdapterState::NotReady);
}

// A shown interstitial is a "Test Ad" page with its unit id; its events come on the SDK's
// thread; closing it takes the page down; an advert shows once.
TEST_F(MobileAdsTest, AnInterstitialShowsOnceAsATestAdPage) {
    auto answer = LoadInterstitial();
    RunUntil([&] { return answer->ad != nullptr; });
    ASSERT_TRUE(answer->ad);
    std::vector<std::string> events;
    // Written from the SDK's thread and read here, hence atomic. It starts true and one event on
    // the main thread is enough to clear it.
    std::atomic<bool> allOnSdkThread{true};
    auto note = [&](const char* e) {
        events.push_back(e);
        if (engine::MainThread::IsMainThread()) allOnSdkThread = false;
    };
    auto& ad = *answer->ad;
    ad.OnAdFullScreenContentOpened = [&] { note("opened"); };
    ad.OnAdImpressionRecorded = [&] { note("impression"); };
    ad.OnAdPaid = [&](const ads::AdValue& v) {
        note("paid");
        EXPECT_EQ(v.Value, 1500);
    };
    ad.OnAdFullScreenContentClosed = [&] { note("closed"); };
    std::optional<std::string> failure;
    ad.OnAdFullScreenContentFailed = [&](const ads::AdError& e) { failure = e.GetMessage(); };

    // The page is up as soon as Show returns, so it can be checked before a frame has run; the
    // events are checked after the next frame.
    ad.Show();
    ASSERT_NE(Page(), nullptr);
    auto* unit = Page()->transform().Find("TestAdUnitId");
    EXPECT_EQ(unit->gameObject().GetComponent<engine::ui::Text>()->text, kMobileAdsUnit);
    auto* title = Page()->transform().Find("TestAdTitle");
    EXPECT_EQ(title->gameObject().GetComponent<engine::ui::Text>()->text, "Test Ad");
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid"}));
    EXPECT_TRUE(ad.IsShowing());
    TapClose();
    Frame();
    Frame();
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_TRUE(allOnSdkThread);

    // The second Show on the same object must leave the screen empty and report through the
    // failure event instead.
    ad.Show();
    Frame();
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(failure, "The ad has already been shown.");
}

// Destroy follows Show before any frame has run, so the opened event that a frame would have
// brought must be dropped, and no closed event may take its place.
TEST_F(MobileAdsTest, ADestroyedAdvertLeavesTheScreenAndSaysNoMore) {
    auto answer = LoadInterstitial();
    RunUntil([&] { return answer->ad != nullptr; });
    int events = 0;
    answer->ad->OnAdFullScreenContentOpened = [&] { ++events; };
    answer->ad->OnAdFullScreenContentClosed = [&] { ++events; };
    answer->ad->Show();
    answer->ad->Destroy();
    Frame();
    Frame();
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(events, 0);
}

// The reward comes when the countdown ends; a page closed before then rewards nothing.
TEST_F(MobileAdsTest, ARewardedAdvertRewardsOnlyAfterItsCountdown) {
    WriteNetwork(R"({"reward_seconds": 2, "reward_type": "stars", "reward_amount": 3})");
    // With a 2 s countdown, closing after about 2.1 s earns the reward and closing after about 1 s
    // does not. In both rounds the Show callback is answered before the closed event, with an
    // empty optional when nothing was earned.
    for (bool watchToTheEnd : {true, false}) {
        SCOPED_TRACE(watchToTheEnd ? "watched" : "closed early");
        std::shared_ptr<ads::RewardedAd> ad;
        ads::RewardedAd::Load(kMobileAdsUnit, {}, [&](auto loaded, auto) { ad = loaded; });
        RunUntil([&] { return ad != nullptr; });
        ASSERT_TRUE(ad);
        std::vector<std::string> heard;
        ad->OnAdFullScreenContentClosed = [&] { heard.push_back("closed"); };
        ad->Show([&](std::optional<ads::Reward> reward) {
            heard.push_back(reward ? reward->Type + " " + std::to_string(int(reward->Amount))
                                   : "no reward");
        });
        auto* label = Page()->transform().Find("TestAdReward");
        ASSERT_NE(label, nullptr);
        Frame();
        EXPECT_EQ(label->gameObject().GetComponent<engine::ui::Text>()->text, "Reward in 2 s");
        RunUntil([] { return false; }, watchToTheEnd ? 2.1 : 1.0);
        TapClose();
        Frame();
        Frame();
        if (watchToTheEnd)
            EXPECT_EQ(heard, (std::vector<std::string>{"stars 3", "closed"}));
        else
            EXPECT_EQ(heard, (std::vector<std::string>{"no reward", "closed"}));
    }
}

// A banner strip in canvas units for a 1280 x 720 screen at 160 dpi (1 pixel a dp).
TEST_F(MobileAdsTest, ABannerIsDrawnWhereItWasPlacedOnceLoadedAndUnlessHidden) {
    services::DisplayInfo::SetProvider([] {
        services::DisplayFacts f;
        f.densityDpi = 160;
        return f;
    });
    engine::Screen::setSize(1280, 720);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ads::BannerView>()> make;
        // Expected place in pixels, with y counted down from the top edge. Centred at the top, x
        // is (1280 - 320) / 2 = 480; at the bottom right, x is 1280 - 728 = 552 and y is 720 - 90
        // = 630.
        int x, y, width, height;
    } cases[] = {
        {"top",
         [] { return ads::BannerView::Create(kMobileAdsUnit, ads::AdSize::Banner, ads::AdPosition::Top); },
         480, 0, 320, 50},
        {"bottom right",
         [] {
             return ads::BannerView::Create(kMobileAdsUnit, ads::AdSize::Leaderboard,
                                            ads::AdPosition::BottomRight);
         },
         552, 630, 728, 90},
        {"at x and y", [] { return ads::BannerView::Create(kMobileAdsUnit, ads::AdSize(100, 40), 30, 200); },
         30, 200, 100, 40},
        {"adaptive, full width",
         [] {
             return ads::BannerView::Create(
                 kMobileAdsUnit,
                 ads::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
                     ads::AdSize::FullWidth),
                 ads::AdPosition::Top);
         },
         0, 0, 1280, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = c.make();
        bool loaded = false;
        view->OnBannerAdLoaded = [&] { loaded = true; };
        view->LoadAd({});
        // No frame has run since LoadAd, so the load is still unanswered and nothing may be drawn
        // yet.
        EXPECT_EQ(engine::GameObject::Find(ads::BannerView::kObjectName), nullptr);
        RunUntil([&] { return loaded; });
        engine::GameObject* strip = engine::GameObject::Find(ads::BannerView::kObjectName);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(view->X(), c.x);
        EXPECT_EQ(view->Y(), c.y);
        engine::ui::UiRect rect = strip->GetComponent<engine::ui::RectTransform>()->canvasRect();
        // Converts canvas units to screen pixels, so the strip's real rectangle can be compared
        // with the table.
        float scale = engine::ui::Canvas::ScaleFor(1280, 720);
        EXPECT_NEAR(rect.x * scale, c.x, 1);
        // Canvas y grows upwards from the bottom edge, so it is flipped here. For the bottom right
        // strip, 720 - 0 - 90 gives 630.
        EXPECT_NEAR((720 - rect.y * scale - rect.height * scale), c.y, 1);
        EXPECT_NEAR(rect.width * scale, c.width, 1);
        EXPECT_NEAR(rect.height * scale, c.height, 1);
        // Hiding only deactivates the strip, so the pointer found above stays usable until
        // Destroy.
        view->Hide();
        EXPECT_FALSE(strip->activeSelf());
        view->Show();
        EXPECT_TRUE(strip->activeSelf());
        view->Destroy();
        Frame();
        EXPECT_EQ(engine::GameObject::Find(ads::BannerView::kObjectName), nullptr);
    }
}

// Counting only runs on the main thread lets the final 1 prove both that the action ran once and
// that it ran on the right thread.
TEST_F(MobileAdsTest, TheExecutorRunsActionsFromAnyThreadOnTheMainThreadInTheFrame) {
    std::atomic<int> ranOnMain{0};
    std::thread other([&] {
        ads::MobileAdsEventExecutor::ExecuteInUpdate([&] {
            if (engine::MainThread::IsMainThread()) ++ranOnMain;
        });
    });
    // Joining first guarantees the action has been handed over, so the 0 that follows shows it
    // waits for a frame and is not run by the posting thread.
    other.join();
    EXPECT_EQ(ranOnMain, 0);
    Frame();
    EXPECT_EQ(ranOnMain, 1);
}

TEST_F(MobileAdsTest, TheAdInspectorOpensOnlyOnATestDevice) {
    std::optional<ads::AdError> error;
    bool answered = false;
    // Clears the flag on each call so that the second opening waits for its own answer; the
    // callback then overwrites the earlier error, with nothing on success.
    auto open = [&] {
        answered = false;
        ads::MobileAds::OpenAdInspector([&](std::optional<ads::AdError> e) {
            error = e;
            answered = true;
        });
        RunUntil([&] { return answered; });
    };
    bool initialised = false;
    ads::MobileAds::Initialize([&](const ads::InitializationStatus&) { initialised = true; });
    RunUntil([&] { return initialised; });
    open();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), 2);
    EXPECT_FALSE(ads::AdInspectorPage::IsOpen());

    ads::RequestConfiguration config;
    // Listing this id is the only change between the two attempts, so it accounts for the
    // inspector opening now.
    config.testDeviceIds = {"SIMULATOR"};
    ads::MobileAds::SetRequestConfiguration(config);
    open();
    EXPECT_FALSE(error);
    EXPECT_TRUE(ads::AdInspectorPage::IsOpen());
}

}  // namespace
