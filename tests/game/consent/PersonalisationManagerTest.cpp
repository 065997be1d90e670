// The consent flow against the consent SDK stand-in: how it ends in every
// branch, one flow at a time, the explanation screen, the 5 s watch on the
// silent update, the preload at start and the privacy-options button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/consent/ClickLockManager.h"
#include "game/consent/PersonalisationManager.h"
#include "services/ads/ConsentInformation.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/consent/ConsentSdkTesting.h"

using engine::GameObject;
using Platform = AdMob_Manager::RuntimePlatform;

namespace {

class PersonalisationManagerTest : public AdsFixture {
protected:
    void TearDown() override {
        engine::Time::setTimeScale(1);
        AdsFixture::TearDown();
    }
    // The run's services as the start scene has them, with the consent SDK set up so.
    void Start(const std::string& consentSettings,
               std::function<void(PersonalisationManager&)> configure = {}) {
        consent_testing::UseConsentSettings(dataDir().path(), consentSettings);
        StartAnalytics();
        CreateManager(PlatformAdData{});
        engine::BuildScope scope;
        GameObject* services = GameObject::Create("Services");
        lock = services->AddComponent<ClickLockManager>();
        lock->container = GameObject::Create("Blocker");
        lock->skipOverlay = GameObject::Create("Skip");
        consent = services->AddComponent<PersonalisationManager>([&](PersonalisationManager& m) {
            if (configure) configure(m);
        });
    }
    // A flow as the menu starts it; counts the calls of its callback.
    void Flow(bool skipExplanation = false) {
        consent->DoAuthFlow([this] { ++callbacks; }, skipExplanation, "Loading");
    }
    bool Ended() const { return !consent->isActiveAuthFlowPending; }
    std::vector<std::string> FlowEvents() {
        std::vector<std::string> out;
        for (const auto& row : Events("personalisation_auth_flow")) out.push_back(row.parameters);
        return out;
    }
    static bool HasEvent(const std::vector<std::string>& events, const std::string& value) {
        for (const auto& e : events)
            if (e.find("\"" + value + "\"") != std::string::npos) return true;
        return false;
    }

    ClickLockManager* lock = nullptr;
    PersonalisationManager* consent = nullptr;
    int callbacks = 0;
};

}  // namespace

// However the flow ends, it ends the same way: the callers are called once, the adverts
// start, the flow's click lock is gone.
TEST_F(PersonalisationManagerTest, EveryBranchEndsTheFlowTheSameWay) {
    struct Case {
        const char* what;
        const char* settings;
        const char* press;  // the player's answer on the consent form, or nullptr
        double seconds;     // how long the flow may take
        const char* logLine;
        const char* event;
    } cases[] = {
        {"not required", "{}", nullptr, 1, "Auth not required, skipping auth request prompts",
         "auth_not_required"},
        {"consent given", R"({"geography": "eea"})", "ConsentAccept", 2, nullptr,
         "show_auth_prompts"},
        {"consent refused", R"({"geography": "eea"})", "ConsentReject", 2, nullptr,
         "show_auth_prompts"},
        {"options confirmed", R"({"geography": "eea"})", "ConsentConfirm", 2, nullptr,
         "show_auth_prompts"},
        {"update error", R"({"update_error": {"code": 2, "message": "No internet"}})", nullptr, 1,
         "Silent consent error: 2 - No internet", "auth_error_2"},
        {"form error", R"({"geography": "eea", "form_error": {"code": 1, "message": "No form"}})",
         nullptr, 2, "Consent form error: 1 - No form", "show_auth_prompts"},
        {"time-out", R"({"never_answer": true})", nullptr, 6,
         "Auth request timeout! Force skipping prompt.", "auth_timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        callbacks = 0;
        engine::LogCapture log;
        Start(c.settings);
        const std::size_t eventsBefore = FlowEvents().size();
        Frame();
        Flow();
        EXPECT_TRUE(lock->isVisible) << "the menu waits behind the click lock";
        if (c.press) {
            ASSERT_TRUE(RunUntil([] { return consent_testing::ConsentForm() != nullptr; }, 2));
            EXPECT_FALSE(ads->hasAdMobInitializeBeenCalled) << "the adverts wait for the answer";
            EXPECT_TRUE(lock->isVisible);
            if (std::string(c.press) == "ConsentConfirm")
                ASSERT_TRUE(consent_testing::Tap("ConsentManage"));
            ASSERT_TRUE(consent_testing::Tap(c.press));
        }
        ASSERT_TRUE(RunUntil([&] { return Ended(); }, c.seconds));
        RunFrames(2);
        EXPECT_EQ(callbacks, 1);
        EXPECT_TRUE(ads->hasAdMobInitializeBeenCalled);
        EXPECT_FALSE(lock->isVisible);
        EXPECT_EQ(lock->activeClickLockCount, 0);
        EXPECT_EQ(consent_testing::ConsentForm(), nullptr);
        if (c.logLine) EXPECT_TRUE(log.contains(c.logLine));
        auto events = FlowEvents();
        events.erase(events.begin(), events.begin() + eventsBefore);
        EXPECT_TRUE(HasEvent(events, "request_start"));
        EXPECT_TRUE(HasEvent(events, c.event));
        RunSeconds(7);
        EXPECT_EQ(callbacks, 1) << "called once, whatever comes later";
    }
}

TEST_F(PersonalisationManagerTest, ASecondFlowWhileOneIsPendingIsRefused) {
    Start(R"({"geography": "eea"})");
    Frame();
    Flow();
    engine::LogCapture log;
    int second = 0;
    consent->DoAuthFlow([&] { ++second; }, true, "Loading");
    EXPECT_TRUE(
        log.contains("Dismissing duplicate auth flow request - existing request already pending!"));
    EXPECT_EQ(lock->activeClickLockCount, 1) << "the refused flow takes no lock";
    ASSERT_TRUE(RunUntil([] { return consent_testing::ConsentForm() != nullptr; }, 2));
    ASSERT_TRUE(consent_testing::Tap("ConsentAccept"));
    ASSERT_TRUE(RunUntil([&] { return Ended(); }, 1));
    RunFrames(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(second, 0) << "the refused flow's callback is never called";

    // Once it has ended, the next flow runs (and finds the consent obtained).
    Flow();
    ASSERT_TRUE(RunUntil([&] { return Ended(); }, 1));
    RunFrames(2);
    EXPECT_EQ(callbacks, 2);
}

// Only on a phone (Android, iOS), unless the caller skips it, and only when the menu listens:
// the explanation screen comes before the form, without the click lock over it.
TEST_F(PersonalisationManagerTest, TheExplanationScreenComesFirstOnlyOnAPhoneThatListens) {
    struct Case {
        const char* what;
        Platform platform;
        bool skip;
        bool listening;
        bool showOnIos;
        bool explained;
    } cases[] = {
        {"android", Platform::Android, false, true, true, true},
        {"iphone", Platform::IPhone, false, true, true, true},
        {"iphone, switched off", Platform::IPhone, false, true, false, false},
        {"the desktop", Platform::Desktop, false, true, true, false},
        {"skipped by the caller", Platform::Android, true, true, true, false},
        {"nobody listens", Platform::Android, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        callbacks = 0;
        AdMob_Manager::platform = c.platform;
        Start(R"({"geography": "eea"})",
              [&](PersonalisationManager& m) { m.showInAppPersonalisationiOS = c.showOnIos; });
        int shown = 0, hidden = 0;
        if (c.listening) {
            PersonalisationManager::OnRequestPersonalisationScreenShow.Add([&] { ++shown; });
            PersonalisationManager::OnRequestPersonalisationScreenHide.Add([&] { ++hidden; });
        }
        Frame();
        Flow(c.skip);
        RunSeconds(1.5f);
        EXPECT_EQ(shown, c.explained ? 1 : 0);
        EXPECT_EQ(consent_testing::ConsentForm() != nullptr, !c.explained);
        if (c.explained) {
            EXPECT_FALSE(lock->isVisible) << "the player reads the screen, not a lock";
            consent->OnContinueButtonClicked();
            EXPECT_EQ(hidden, 1);
            EXPECT_TRUE(lock->isVisible);
            consent->OnContinueButtonClicked();  // a second tap starts no second form
            ASSERT_TRUE(RunUntil([] { return consent_testing::ConsentForm() != nullptr; }, 2));
        }
        ASSERT_TRUE(consent_testing::Tap("ConsentReject"));
        ASSERT_TRUE(RunUntil([&] { return Ended(); }, 1));
        RunFrames(2);
        EXPECT_EQ(callbacks, 1);
        EXPECT_FALSE(lock->isVisible);
        EXPECT_EQ(lock->activeClickLockCount, 0);
        PersonalisationManager::ResetClassState();
        AdMob_Manager::platform = Platform::Desktop;
    }
}

// The silent update is watched for 5 s of unscaled time: a paused game does not stop it.
TEST_F(PersonalisationManagerTest, AnUpdateThatNeverAnswersEndsTheFlowAfterFiveUnscaledSeconds) {
    Start(R"({"never_answer": true})");
    Frame();
    engine::Time::setTimeScale(0);
    Flow();
    RunSeconds(4.9f);
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(ads->hasAdMobInitializeBeenCalled);
    RunSeconds(0.2f);
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(ads->hasAdMobInitializeBeenCalled);
    EXPECT_TRUE(consent->didAuthRequestTimeout);
}

// An update that answers after its flow timed out finds the flow gone: it must not take
// down a lock that someone else has shown since.
TEST_F(PersonalisationManagerTest, AnAnswerAfterTheTimeOutLeavesOtherLocksAlone) {
    Start(R"({"latency_ms": 6500})");
    RunFrames(1);
    Flow();
    ASSERT_TRUE(RunUntil([&] { return Ended(); }, 5.5));
    lock->ShowClickLock("Launching App Store");
    RunSeconds(2);
    EXPECT_EQ(lock->activeClickLockCount, 1);
    EXPECT_TRUE(lock->isVisible);
    RunFrames(2);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(PersonalisationManagerTest, APreloadErrorStartsTheAdvertsWithoutAFlow) {
    engine::LogCapture log;
    Start(R"({"update_error": {"code": 2, "message": "No internet"}})");
    ASSERT_TRUE(RunUntil([&] { return ads->hasAdMobInitializeBeenCalled; }, 1));
    EXPECT_TRUE(log.contains("Preload consent form error: 2 - No internet"));
    EXPECT_EQ(lock->activeClickLockCount, 0);
}

// The privacy-options button shows exactly when adverts may be requested and the options must
// be offered; it opens the options behind a click lock.
TEST_F(PersonalisationManagerTest, ThePrivacyButtonShowsWhereTheOptionsMustBeOffered) {
    struct Case {
        const char* what;
        const char* settings;
        const char* press;
        bool shown;
    } cases[] = {
        {"not required", "{}", nullptr, false},
        {"a regulated US state", R"({"geography": "regulated_us_state"})", nullptr, true},
        {"answered in the EEA", R"({"geography": "eea"})", "ConsentReject", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        GameObject* button = nullptr;
        Start(c.settings, [&](PersonalisationManager& m) {
            button = GameObject::Create("PrivacyButton");
            m.privacyOptions = button;
        });
        EXPECT_FALSE(button->activeSelf()) << "hidden at creation";
        Frame();
        Flow();
        if (c.press) {
            ASSERT_TRUE(RunUntil([] { return consent_testing::ConsentForm() != nullptr; }, 2));
            ASSERT_TRUE(consent_testing::Tap(c.press));
        }
        ASSERT_TRUE(RunUntil([&] { return Ended(); }, 2));
        EXPECT_EQ(button->activeSelf(), c.shown);
        if (!c.shown) continue;
        consent->ShowPrivacyOptionsForm("Loading");
        EXPECT_TRUE(lock->isVisible);
        ASSERT_TRUE(RunUntil([] { return consent_testing::ConsentForm() != nullptr; }, 1));
        ASSERT_TRUE(consent_testing::Tap("ConsentAccept"));
        RunFrames(3);
        EXPECT_FALSE(lock->isVisible);
        EXPECT_EQ(services::ads::ConsentInformation::PersonalisedAdsChoice(), true);
    }
}
