// The load, retry, show and close cycle of the full-screen kinds, on the local
// test network with its real latencies and the world's real-time clock.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "game/consent/PersonalisationManager.h"
#include "services/ads/ConsentInformation.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/MobileAds.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/consent/ConsentSdkTesting.h"

namespace ads = services::ads;

namespace {

// Load records carry times that are compared with this clock, so a wait can be found by
// subtracting a failure's time from a load's.
double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}

// The tests choose the network's behaviour and subscribe to events before StartAds, because that
// call already begins the preloads.
class AdMobFullScreenTest : public AdsFixture {
protected:
    // The real time of every failed interstitial load, as the manager's event reports it.
    std::vector<double> failTimes;
    // Call this before StartAds: with the first failure missed, failTimes[i] would no longer
    // belong to load i.
    void RecordFailures() {
        AdMob_Manager::OnInterstitialAdFailedToLoad.Subscribe(
            [this](const ads::LoadAdError&) { failTimes.push_back(Now()); });
    }
    // Repeated requests for a unit stay in the list, so it shows the steps through the floors as
    // well as the reloads.
    std::vector<std::string> Units(const std::string& format) const {
        std::vector<std::string> out;
        for (auto& r : Loads(format)) out.push_back(r.adUnitId);
        return out;
    }
    void ReportsOfOneCode(bool interstitial, int afterTheNextFailure);
    // The outer list holds slots and the inner ones their floors: {{Unit(50), Unit(51)},
    // {Unit(60)}} is slot 0 with two floors and slot 1 with one.
    PlatformAdData Interstitials(std::vector<std::vector<std::string>> floors) {
        PlatformAdData ids;
        ids.interstitialFloorData = Slots(std::move(floors));
        return ids;
    }
};

TEST_F(AdMobFullScreenTest, ShowBeforeTheManagerIsReadyDoesNothing) {
    CreateManager(Interstitials({{Unit(1)}}));
    Frame();
    // The manager exists but StartAds has not been called. The request is dropped and not queued:
    // the wanted flag stays false, so nothing is left over to show later.
    ads->ShowInterstitialAd(true, 0);
    RunRealSeconds(1);
    EXPECT_FALSE(ads->intWantedVisible[0]);
    EXPECT_TRUE(Loads("interstitial").empty());
    EXPECT_EQ(TestAdPage(), nullptr);
}

// Floors 0 and 1 do not fill: each next floor is asked 10 s after the last failed, floor 2
// fills and the slot is back at floor 0; a shown advert closes and the slot reloads at once.
TEST_F(AdMobFullScreenTest, OneSlotStepsDownTheFloorsToAFillAndReloadsAfterClosing) {
    // The units named here do not fill; others, such as Unit(12), do.
    WriteNetwork(R"({"units": {")" + Unit(10) + R"(": {"fill": false}, ")" + Unit(11) +
                 R"(": {"fill": false}}})");
    CreateManager(Interstitials({{Unit(10), Unit(11), Unit(12)}}),
                  [](AdMob_Manager& m) { m.useInterstitialWaitScreen = false; });
    RecordFailures();
    StartAds();
    // The two waits of 10 s and three load latencies have to fit into the 30 s limit.
    ASSERT_TRUE(RunUntil([&] { return bool(ads->intIsReady[0]); }, 30));
    auto loads = Loads("interstitial");
    ASSERT_EQ(Units("interstitial"), (std::vector<std::string>{Unit(10), Unit(11), Unit(12)}));
    ASSERT_EQ(failTimes.size(), 2u);
    EXPECT_NEAR(loads[1].realTime - failTimes[0], 10, 0.1);
    EXPECT_NEAR(loads[2].realTime - failTimes[1], 10, 0.1);
    EXPECT_EQ(ads->intWantedFloorId[0], 0);
    EXPECT_EQ(ads->intFloorGroupAttemptedRetries[0], 0);
    EXPECT_FALSE(ads->intIsLoading[0]);
    EXPECT_FALSE(ads->intWantedVisible[0]) << "a preload never shows by itself";

    ads->ShowInterstitialAd(true, 0);
    ASSERT_TRUE(RunUntil([&] { return bool(ads->intIsVisible[0]); }));
    ASSERT_NE(TestAdPage(), nullptr);
    EXPECT_EQ(ads->interstitialShown, 1);
    CloseTestAd();
    // Three loads came from stepping down the floors, so the fourth is the reload. Both flags
    // checked below have to be cleared by the close, or the new advert would count as wanted.
    ASSERT_TRUE(RunUntil([&] { return Loads("interstitial").size() == 4; }));
    EXPECT_FALSE(ads->intIsVisible[0]);
    EXPECT_FALSE(ads->intWantedVisible[0]);
    EXPECT_EQ(Loads("interstitial").back().adUnitId, Unit(10)) << "the reload starts at floor 0";
    EXPECT_EQ(TestAdPage(), nullptr);
}

// Nothing fills: each floor group waits 10 s longer than the one before; after the fifth
// group no more loads are made until a show asks again, from floor 0.
TEST_F(AdMobFullScreenTest, RetriesWaitLongerEachGroupAndEndAfterFiveGroups) {
    WriteNetwork(R"({"fill": false})");
    CreateManager(Interstitials({{Unit(20), Unit(21), Unit(22)}}));
    RecordFailures();
    StartAds();
    // The waits add up to 2 * 10 + 3 * (20 + 30 + 40 + 50) = 440 s, so 500 s hold the whole run
    // with its latencies.
    RunRealSeconds(500);
    auto loads = Loads("interstitial");
    // Five groups of three floors make 15 loads, each of them failing.
    ASSERT_EQ(loads.size(), 15u);
    ASSERT_EQ(failTimes.size(), 15u);
    // Entry i is the wait between failure i and load i + 1. Failure 2 ends the first group, so
    // load 3 already waits 20 s and asks floor 3 % 3 = 0, which is Unit(20), again.
    const double expected[] = {10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40, 50, 50, 50};
    for (std::size_t i = 0; i + 1 < loads.size(); ++i) {
        EXPECT_EQ(loads[i + 1].adUnitId, Unit(20 + int((i + 1) % 3))) << "load " << i + 1;
        EXPECT_NEAR(loads[i + 1].realTime - failTimes[i], expected[i], 0.1) << "load " << i + 1;
    }
    EXPECT_EQ(ads->intFloorGroupAttemptedRetries[0], 5);

    // By the pattern above a sixth group would start after 60 s, so twice that time without a load
    // shows that the retries are over.
    RunRealSeconds(120);
    EXPECT_EQ(Loads("interstitial").size(), 15u) << "automatic retries have ended";
    ads->ShowInterstitialAd(false, 0);
    RunRealSeconds(2);
    ASSERT_EQ(Loads("interstitial").size(), 16u);
    EXPECT_EQ(Loads("interstitial").back().adUnitId, Unit(20));
}

TEST_F(AdMobFullScreenTest, WithoutInternetAFailedLoadIsNotRetried) {
    CreateManager(Interstitials({{Unit(30), Unit(31)}}));
    // Reachability is changed before StartAds, so the very first load fails this way. The next
    // floor would normally be asked 10 s later, yet Unit(31) is not asked within 60 s.
    engine::Application::setInternetReachability(0);
    RecordFailures();
    StartAds();
    RunRealSeconds(60);
    engine::Application::setInternetReachability(2);
    EXPECT_EQ(failTimes.size(), 1u);
    EXPECT_EQ(ads->lastIntLoadFailCode, 2) << "the network error";
    EXPECT_EQ(Loads("interstitial").size(), 1u);
}

TEST_F(AdMobFullScreenTest, ASlotWithoutFloorsIsSkippedWithAnErrorAndNeverRetried) {
    // Slot 0 has an empty floor list and slot 1 a usable one, to show that the first does not keep
    // the second from loading.
    CreateManager(Interstitials({{}, {Unit(40)}}));
    // The capture has to exist before StartAds, which is where the error is logged.
    engine::LogCapture log;
    StartAds();
    EXPECT_TRUE(log.contains(
        "The interstitial slot 0 has no floors (its floorId list is empty); it is not loaded."));
    // Asking for the empty slot does not start a load either; the one request on record remains
    // that of slot 1.
    ads->ShowInterstitialAd(false, 0);
    RunRealSeconds(60);
    EXPECT_EQ(Units("interstitial"), std::vector<std::string>{Unit(40)});
    EXPECT_FALSE(ads->intIsLoading[0]);
}

// Slot 0 finds no fill while slot 1 fills and is shown and reloaded: each slot keeps its own
// place in its own floor list.
TEST_F(AdMobFullScreenTest, EachSlotStepsThroughItsOwnFloors) {
    WriteNetwork(R"({"units": {")" + Unit(50) + R"(": {"fill": false}, ")" + Unit(51) +
                 R"(": {"fill": false}}})");
    CreateManager(Interstitials({{Unit(50), Unit(51)}, {Unit(60), Unit(61)}}),
                  [](AdMob_Manager& m) { m.useInterstitialWaitScreen = false; });
    StartAds();
    // Waits for slot 1's fill and slot 0's first failure, so that slot 0 is in the middle of its
    // 10 s wait during what follows.
    ASSERT_TRUE(RunUntil([&] { return ads->intIsReady[1] && !ads->intIsLoading[0]; }));
    // The wanted floor moves on at the failure itself, before the retry is made.
    EXPECT_EQ(ads->intWantedFloorId[0], 1);
    ads->ShowInterstitialAd(false, 1);
    ASSERT_TRUE(RunUntil([&] { return TestAdPage() != nullptr; }));
    CloseTestAd();
    // The two slots use separate units, 50 and 51 against 60 and 61, so filtering by a pair gives
    // the load history of one slot.
    auto slot = [&](int first) {
        std::vector<std::string> units;
        for (auto& unit : Units("interstitial"))
            if (unit == Unit(first) || unit == Unit(first + 1)) units.push_back(unit);
        return units;
    };
    ASSERT_TRUE(RunUntil([&] { return slot(60).size() == 2; }));
    // Slot 1 starts again at its floor 0. A floor index shared with slot 0, which stands at 1,
    // would have asked for Unit(61).
    EXPECT_EQ(slot(60), (std::vector<std::string>{Unit(60), Unit(60)}));
    // The limit of 11 s covers the 10 s wait. Slot 0 goes on to Unit(51), so the fill and reload
    // of slot 1 did not reset its place.
    ASSERT_TRUE(RunUntil([&] { return slot(50).size() == 2; }, 11));
    EXPECT_EQ(slot(50), (std::vector<std::string>{Unit(50), Unit(51)}));
}

TEST_F(AdMobFullScreenTest, ShowWhileLoadingMakesNoSecondRequestAndShowsOnceLoaded) {
    // The 1.5 s latency leaves time to ask for the advert while its load is still running.
    WriteNetwork(R"({"latency_ms": 1500})");
    CreateManager(Interstitials({{Unit(70)}}),
                  [](AdMob_Manager& m) { m.useInterstitialWaitScreen = false; });
    // Stays 0 if the ready event does not come; the difference taken below is then large and the
    // check fails.
    std::uint64_t readyFrame = 0;
    AdMob_Manager::OnInterstitialAdReady.Subscribe(
        [&](std::shared_ptr<ads::InterstitialAd>) { readyFrame = engine::Time::frameCount(); });
    StartAds();
    // Makes sure that the preload is still running; otherwise the show below would test an
    // ordinary ready advert.
    ASSERT_TRUE(ads->intIsLoading[0]);
    ads->ShowInterstitialAd(false, 0);
    EXPECT_TRUE(ads->intWantedVisible[0]);
    ASSERT_TRUE(RunUntil([&] { return TestAdPage() != nullptr; }));
    // The advert page may open in the frame of the ready event or in the one after it.
    EXPECT_LE(engine::Time::frameCount() - readyFrame, 1u) << "shown as soon as it loaded";
    EXPECT_EQ(Loads("interstitial").size(), 1u);
}

// Two failures with the same code report it once. After a success the interstitial reports it
// again; the rewarded interstitial does not.
void AdMobFullScreenTest::ReportsOfOneCode(bool interstitial, int afterTheNextFailure) {
    StartAnalytics();
    // Floors 0 and 1 fail, floor 2 fills; the reload after closing starts at floor 0 again.
    WriteNetwork(R"({"reward_seconds": 0, "units": {")" + Unit(80) + R"(": {"fill": false}, ")" +
                 Unit(81) + R"(": {"fill": false}}})");
    // The conditional below picks one of the two lists by reference, so the assignment fills the
    // floors of the chosen kind and leaves the other kind without slots.
    PlatformAdData ids;
    (interstitial ? ids.interstitialFloorData : ids.rewardedInterstitialFloorData) =
        Slots({{Unit(80), Unit(81), Unit(82)}});
    CreateManager(ids, [](AdMob_Manager& m) { m.useInterstitialWaitScreen = false; });
    StartAds();
    const char* format = interstitial ? "interstitial" : "rewarded_interstitial";
    ASSERT_TRUE(RunUntil(
        [&] { return interstitial ? bool(ads->intIsReady[0]) : bool(ads->rewardedIntIsReady[0]); },
        30));
    std::string type = interstitial ? R"({"type":"interstitial_load_failed_3"})"
                                    : R"({"type":"rewardint_load_failed_3"})";
    // Counts events whose parameters equal the whole expected text, so errors of another kind or
    // code do not add to the number.
    auto reported = [&] {
        int n = 0;
        for (auto& e : Events("admob_error")) n += e.parameters == type;
        return n;
    };
    EXPECT_EQ(reported(), 1);
    if (interstitial)
        ads->ShowInterstitialAd(false, 0);
    else
        ads->ShowRewardedInterstitialAd(0);
    ASSERT_TRUE(RunUntil([&] { return TestAdPage() != nullptr; }));
    CloseTestAd();
    // The reload is recognised by a growing count, since its unit, Unit(80), is already on record
    // from the first pass.
    std::size_t before = Loads(format).size();
    ASSERT_TRUE(RunUntil([&] { return Loads(format).size() > before; }, 6));
    // The reload asks floor 0, which fails again with the same code. The extra second gives that
    // failure time to arrive and be reported or held back.
    RunRealSeconds(1);
    EXPECT_EQ(reported(), afterTheNextFailure);
}

TEST_F(AdMobFullScreenTest, AnInterstitialLoadErrorIsReportedAgainAfterASuccess) {
    // One report from before the fill and one from after it.
    ReportsOfOneCode(true, 2);
}

TEST_F(AdMobFullScreenTest, ARewardedInterstitialLoadErrorIsNotReportedAgainAfterASuccess) {
    // The report from before the fill remains the only one.
    ReportsOfOneCode(false, 1);
}

TEST_F(AdMobFullScreenTest, TheWaitScreenShowsForItsTimeAndHidesTheBannerUntilTheAdvertCloses) {
    PlatformAdData ids;
    ids.interstitialFloorData = Slots({{Unit(90)}});
    ids.bannerFloorData = Slots({{Unit(91)}});
    engine::GameObject* waitScreen = engine::GameObject::Create("WaitScreen");
    // The screen starts inactive, so finding it active later is the manager's doing.
    waitScreen->SetActive(false);
    CreateManager(ids, [&](AdMob_Manager& m) {
        m.interstitialWaitScreen = waitScreen;
        // The banner has to be up before the show, or there would be nothing to hide and give
        // back.
        m.mainDisplayPreloadBannerImmediately = true;
    });
    StartAds();
    ASSERT_TRUE(RunUntil([&] { return ads->intIsReady[0] && ads->bannerIsVisible[0]; }));
    ads->ShowInterstitialAd(true, 0);
    // The banner is covered within the call itself, before a frame has run; the wait screen is
    // checked one frame later.
    EXPECT_EQ(ads->bannerOverlayDepth, 1);
    EXPECT_FALSE(ads->bannerIsVisible[0]);
    Frame();
    EXPECT_TRUE(waitScreen->activeSelf());
    EXPECT_TRUE(ads->isIntLoadingScreenActive);
    // No advert may appear in the first 0.9 s and one has to appear within 0.3 s more, which puts
    // the wait at about one second.
    RunRealSeconds(0.9);
    EXPECT_EQ(TestAdPage(), nullptr) << "the wait screen comes first";
    ASSERT_TRUE(RunUntil([&] { return TestAdPage() != nullptr; }, 0.3));
    CloseTestAd();
    // The screen stays flagged as active while the advert is open, and the overlay it counted is
    // taken off after the close.
    ASSERT_TRUE(RunUntil([&] { return !ads->isIntLoadingScreenActive; }));
    EXPECT_FALSE(waitScreen->activeSelf());
    EXPECT_EQ(ads->bannerOverlayDepth, 0);
    EXPECT_TRUE(ads->bannerWantedVisible[0]) << "the banner is given back";
}

// The consent flow has to run before the advert, and the consent SDK does not answer: after 3 s
// the wait screen gives up and the advert is not shown when the flow ends later (timed out).
TEST_F(AdMobFullScreenTest, AWaitScreenUpThreeSecondsCancelsTheAdvert) {
    // The consent settings are written before the component that runs the flow is created.
    consent_testing::UseConsentSettings(dataDir().path(), R"({"never_answer": true})");
    auto* consent = engine::GameObject::Create("Consent")->AddComponent<PersonalisationManager>();
    engine::GameObject* waitScreen = engine::GameObject::Create("WaitScreen");
    waitScreen->SetActive(false);
    CreateManager(Interstitials({{Unit(95)}}),
                  [&](AdMob_Manager& m) { m.interstitialWaitScreen = waitScreen; });
    StartAds();
    ASSERT_TRUE(RunUntil([&] { return bool(ads->intIsReady[0]); }));
    ads->ShowInterstitialAd(true, 0);
    // Runs just past the one-second wait, to the point where the manager has turned to the consent
    // flow.
    RunRealSeconds(1.1);
    ASSERT_TRUE(consent->isActiveAuthFlowPending) << "the advert waits for the consent flow";
    ASSERT_TRUE(waitScreen->activeSelf());
    // The checks that follow come about 3.9 s and 4.2 s after the show. The screen goes in
    // between, at about 4 s: the one-second wait plus the 3 s limit.
    RunRealSeconds(2.8);
    EXPECT_TRUE(ads->isIntLoadingScreenActive);
    RunRealSeconds(0.3);
    EXPECT_FALSE(ads->isIntLoadingScreenActive);
    EXPECT_FALSE(waitScreen->activeSelf());
    // With the wanted flag cleared, the end of the consent flow finds no request to carry out.
    EXPECT_FALSE(ads->intWantedVisible[0]);
    // The flow is allowed to end and a further second passes, so an advert that came late would be
    // noticed.
    ASSERT_TRUE(RunUntil([&] { return !consent->isActiveAuthFlowPending; }, 3));
    RunRealSeconds(1);
    EXPECT_EQ(TestAdPage(), nullptr);
    EXPECT_EQ(ads->interstitialShown, 0);
}

TEST_F(AdMobFullScreenTest, ACancelDuringTheWaitDoesNotStopAnAdvertThatMayBeShown) {
    engine::GameObject* waitScreen = engine::GameObject::Create("WaitScreen");
    waitScreen->SetActive(false);
    CreateManager(Interstitials({{Unit(96)}}),
                  [&](AdMob_Manager& m) { m.interstitialWaitScreen = waitScreen; });
    StartAds();
    ASSERT_TRUE(RunUntil([&] { return bool(ads->intIsReady[0]); }));
    ads->ShowInterstitialAd(true, 0);
    // Half a second falls in the middle of the one-second wait, with the advert loaded and nothing
    // blocking it. The cancel therefore has no effect and the advert still opens on time.
    RunRealSeconds(0.5);
    ads->CancelInterstitialAd();
    EXPECT_TRUE(RunUntil([&] { return TestAdPage() != nullptr; }, 1));
}

TEST_F(AdMobFullScreenTest, AClosedRewardAdvertReloadsAfterFiveSecondsWithoutShowing) {
    // The reward is earned after one second of showing.
    WriteNetwork(R"({"reward_seconds": 1})");
    PlatformAdData ids;
    ids.rewardFloorData = Slots({{Unit(100)}});
    CreateManager(ids);
    std::vector<ads::Reward> rewards;
    AdMob_Manager::OnRewardAdRewarded.Subscribe(
        [&](const ads::Reward& r) { rewards.push_back(r); });
    StartAds();
    ASSERT_TRUE(RunUntil([&] { return bool(ads->rewardIsReady[0]); }));
    ads->ShowRewardAd(0);
    ASSERT_TRUE(RunUntil([&] { return bool(ads->rewardIsVisible[0]); }));
    // Runs just past that second while the advert is still open, so the reward comes before the
    // close and not because of it.
    RunRealSeconds(1.1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Type, "coins");
    EXPECT_EQ(rewards[0].Amount, 10);
    CloseTestAd();
    // No reload may be made by 4.8 s after the close and one has to be there by 5.2 s, which
    // brackets the 5 s delay.
    RunRealSeconds(4.8);
    EXPECT_EQ(Loads("rewarded").size(), 1u);
    RunRealSeconds(0.4);
    ASSERT_EQ(Loads("rewarded").size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return bool(ads->rewardIsReady[0]); }));
    // The reloaded advert is given half a second in which it could wrongly open. The wanted flag
    // and the count of one show confirm that it stays a preload.
    RunRealSeconds(0.5);
    EXPECT_EQ(TestAdPage(), nullptr);
    EXPECT_FALSE(ads->rewardWantedVisible[0]);
    EXPECT_EQ(ads->rewardedShown, 1);
}

TEST_F(AdMobFullScreenTest, ARewardAdvertClosedEarlyCountsAsAFailureToShow) {
    PlatformAdData ids;
    ids.rewardFloorData = Slots({{Unit(105)}});
    CreateManager(ids);
    int failures = 0, rewards = 0;
    AdMob_Manager::OnRewardAdFailedToShow.Subscribe([&] { ++failures; });
    AdMob_Manager::OnRewardAdRewarded.Subscribe([&](const ads::Reward&) { ++rewards; });
    StartAds();
    ASSERT_TRUE(RunUntil([&] { return bool(ads->rewardIsReady[0]); }));
    ads->ShowRewardAd(0);
    ASSERT_TRUE(RunUntil([&] { return bool(ads->rewardIsVisible[0]); }));
    // The advert is closed as soon as it is visible, before the reward is earned. The failure
    // event then takes the place of the reward event, and the used advert no longer counts as
    // ready.
    CloseTestAd();
    RunRealSeconds(0.2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(ads->rewardIsReady[0]);
}

// Slot 1 fails while wanted; its retry loads slot 1 again (not slot 0) and shows it.
TEST_F(AdMobFullScreenTest, TheRewardRetryReloadsTheFailedSlotAndKeepsItWanted) {
    WriteNetwork(R"({"units": {")" + Unit(111) + R"(": {"fill": false}}})");
    PlatformAdData ids;
    ids.rewardFloorData = Slots({{Unit(110)}, {Unit(111)}});
    CreateManager(ids);
    StartAds();
    // Both slots have made their preload by now, and that of slot 1 has failed.
    ASSERT_TRUE(
        RunUntil([&] { return Loads("rewarded").size() == 2 && !ads->rewardIsLoading[1]; }));
    ads->ShowRewardAd(1);
    // The show does not wait for the pending retry but makes a third load at once. That one fails
    // as well, and the wish to show has to outlast the failure.
    ASSERT_TRUE(
        RunUntil([&] { return Loads("rewarded").size() == 3 && !ads->rewardIsLoading[1]; }));
    EXPECT_TRUE(ads->rewardWantedVisible[1]);
    WriteNetwork(R"({"latency_ms": 200})");  // the network fills again
    // One floor: every failure ends a floor group, so the first retry waits 20 s.
    ASSERT_TRUE(RunUntil([&] { return Loads("rewarded").size() == 4; }, 25));
    ASSERT_TRUE(RunUntil([&] { return bool(ads->rewardIsVisible[1]); }));
    // The unit identifies the slot: Unit(110) here would mean that the retry had gone to slot 0.
    EXPECT_EQ(Loads("rewarded").back().adUnitId, Unit(111));
    EXPECT_TRUE(ads->rewardIsVisible[1]);
    EXPECT_FALSE(ads->rewardIsVisible[0]);
}

TEST_F(AdMobFullScreenTest, TheSdkAnswersOnItsThreadAndTheManagerHandlesThemOnTheMainThread) {
    CreateManager(Interstitials({{Unit(120)}}),
                  [](AdMob_Manager& m) { m.useInterstitialWaitScreen = false; });
    std::vector<bool> onMain;
    // Notes for each event whether its handler ran on the main thread; the same recorder serves
    // the ready, shown and closed events.
    auto record = [&] { onMain.push_back(engine::MainThread::IsMainThread()); };
    AdMob_Manager::OnInterstitialAdReady.Subscribe(
        [&](std::shared_ptr<ads::InterstitialAd>) { record(); });
    AdMob_Manager::OnInterstitialAdShown.Subscribe(record);
    AdMob_Manager::OnInterstitialAdClosed.Subscribe(record);
    StartAds();
    ASSERT_TRUE(RunUntil([&] { return bool(ads->intIsReady[0]); }));
    ads->ShowInterstitialAd(false, 0);
    ASSERT_TRUE(RunUntil([&] { return bool(ads->intIsVisible[0]); }));
    CloseTestAd();
    ASSERT_TRUE(RunUntil([&] { return !ads->intIsVisible[0]; }));
    // The length counts as well as the values: an event that is missing or comes twice fails the
    // check just like one on the wrong thread.
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
}

TEST_F(AdMobFullScreenTest, ALoadForASlotOutsideTheConfigurationIsRefused) {
    PlatformAdData ids;
    ids.interstitialFloorData = Slots({{Unit(130)}});
    ids.rewardFloorData = Slots({{Unit(131)}});
    ids.rewardedInterstitialFloorData = Slots({{Unit(132)}});
    ids.bannerFloorData = Slots({{Unit(133)}});
    CreateManager(ids);
    StartAds();
    // Lets the preloads be requested first, so that the count taken next is a steady base for the
    // comparison at the end.
    RunRealSeconds(1);
    std::size_t loads = ads::MobileAds::LoadRecords().size();
    struct Case {
        std::function<void()> load;
        const char* error;
    };
    // Slot ids start at 0 and each kind has one slot, so 1 is already the first id outside. The
    // ids 2 and 3 also show that the message names the id that was asked for.
    Case cases[] = {
        {[&] { ads->LoadInterstitialAd(false, false, 1); },
         "1 is an invalid interstitial ref id, increase the size of the interstitialId array to "
         "increase how many interstitials can be loaded at once."},
        {[&] { ads->LoadRewardAd(false, 2); },
         "2 is an invalid reward ad ref id, increase the size of the rewardId array to increase "
         "how many reward ads can be loaded at once."},
        {[&] { ads->LoadRewardedInterstitialAd(false, 1); },
         "1 is an invalid rewarded interstitial ad ref id, increase the size of the rewardedIntId "
         "array to increase how many rewarded interstitial ads can be loaded at once."},
        {[&] { ads->LoadBannerAd(AdSize::Banner, AdPosition::Top, false, 3); },
         "3 is an invalid banner ad ref id, increase the size of the bannerId array to increase "
         "how many banner ads can be loaded at once."},
    };
    for (auto& c : cases) {
        // A new capture for each case, so the message has to come from this load.
        engine::LogCapture log;
        c.load();
        RunRealSeconds(1);
        EXPECT_TRUE(log.contains(c.error)) << c.error;
    }
    // The records of all kinds are counted together: a refused load does not reach the ad service,
    // not even for another slot.
    EXPECT_EQ(ads::MobileAds::LoadRecords().size(), loads);
}

}  // namespace
