/*
 * Follows the service bootstrap from its creation to the ready state: the companions on its
 * object, the user id kept between runs, the two initialisation events, the queue of early calls
 * and the failed platform checks. The services answer on their own thread and the manager takes
 * the answers in during frames, so the tests alternate waiting and frames, through Settle or by
 * hand where the exact frame matters. Class state such as the instance, the events and the queue
 * outlives a world, and the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/FirebaseMessagingManager.h"
#include "game/analytics/MainThreadDispatcher.h"
#include "services/appservices/AppServices.h"
#include "tests/game/analytics/AnalyticsFixture.h"

using testing_support::EventRow;

namespace {

class FirebaseManagerTest : public AnalyticsFixture {};

// Keeps the order of the rows, so comparing the result also checks the order of sending.
std::vector<std::string> Names(const std::vector<EventRow>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.name);
    return names;
}

// A size of exactly one shows that each companion is there and was not added twice.
TEST_F(FirebaseManagerTest, CreatesItsCompanionsOnceOnItsObject) {
    FirebaseManager* manager = CreateManager();
    engine::GameObject& object = manager->gameObject();
    EXPECT_EQ(FirebaseManager::instance.get(), manager);
    EXPECT_EQ(object.GetComponents<MainThreadDispatcher>().size(), 1u);
    EXPECT_EQ(object.GetComponents<FirebaseAnalyticsManager>().size(), 1u);
    EXPECT_EQ(object.GetComponents<FirebaseMessagingManager>().size(), 1u);
    EXPECT_EQ(manager->analyticsManager.get(), object.GetComponent<FirebaseAnalyticsManager>());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("firebase_messaging_state_main"), 1);
}

// The id is 32 lower-case hex digits in groups of 8, 4, 4, 4 and 12. A second SettingsStore on the
// same folder reads what is on disk, not what the running store holds in memory.
TEST_F(FirebaseManagerTest, StoresAGuidOnFirstStartAndReadsItBackOnTheNext) {
    FirebaseManager* first = CreateManager();
    EXPECT_TRUE(first->isFirstSession);
    std::string id = engine::PlayerPrefs::GetString("firebase_user_id");
    EXPECT_EQ(first->persistantUserId, id);
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));

    // On disk at once, before anything sends it: a run killed now keeps the same id.
    EXPECT_EQ(engine::SettingsStore(dataDir().path()).GetString("firebase_user_id"), id);

    // The next run: a new world over the same saved settings.
    world_.reset();
    // With the world gone, the class state cleared and the store reopened, the saved file is the
    // one place the second manager can get the id from.
    FirebaseManager::ResetClassState();
    ReopenStore();
    world_ = std::make_unique<engine::World>();
    // The frame time belongs to the world, so the new one has to be given it again.
    world_->setFixedFrameTime(kFrame);
    FirebaseManager* second = CreateManager();
    EXPECT_FALSE(second->isFirstSession);
    EXPECT_EQ(second->persistantUserId, id);
}

// The key exists, so this does not count as a first session, yet the id is unusable and a new one
// is made.
TEST_F(FirebaseManagerTest, AnEmptyStoredUserIdIsReplacedWithALoggedError) {
    engine::PlayerPrefs::SetString("firebase_user_id", "");
    engine::LogCapture log;
    FirebaseManager* manager = CreateManager();
    EXPECT_FALSE(manager->isFirstSession);
    // 32 hex digits and 4 hyphens.
    EXPECT_EQ(manager->persistantUserId.size(), 36u);
    EXPECT_TRUE(log.containsPart("user id"));
}

// The handlers subscribe before the manager exists so that they cannot miss an event. Creating the
// manager does not make it ready; that takes the frames in Settle.
TEST_F(FirebaseManagerTest, BecomesReadyAndReportsTheInstallationId) {
    int done = 0, ready = 0;
    FirebaseManager::OnFirebaseInitialisationDone.Subscribe([&] { ++done; });
    FirebaseManager::OnFirebaseInitialised.Subscribe([&] { ++ready; });
    engine::LogCapture log;
    FirebaseManager* manager = CreateManager();
    EXPECT_FALSE(FirebaseManager::IsInitialised());
    Settle();
    EXPECT_TRUE(FirebaseManager::IsInitialised());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(manager->app.has_value());
    ASSERT_EQ(manager->instanceId.size(), 22u);
    EXPECT_TRUE(
        log.contains("Firebase initialised successfully! Instance id: " + manager->instanceId));
    EXPECT_EQ(Names(Events()), std::vector<std::string>{"app_open"});
    auto ids = testing_support::RowsOfKind(Rows(), "user_id");
    ASSERT_EQ(ids.size(), 1u);
    // The services are given the stored user id, not the installation id that the log line
    // reports.
    EXPECT_EQ(ids[0].name, manager->persistantUserId);
}

// The configuration is written before the manager is created, because the services read it at
// their start. Without an installation id the manager still becomes ready.
TEST_F(FirebaseManagerTest, AnAbsentInstallationsServiceIsLogged) {
    WriteServicesConfig(R"({"installations_available": false})");
    engine::LogCapture log;
    FirebaseManager* manager = CreateManager();
    Settle();
    EXPECT_TRUE(FirebaseManager::IsInitialised());
    EXPECT_TRUE(manager->instanceId.empty());
    EXPECT_TRUE(
        log.contains("Firebase installations instance was null! Failed to get instance id"));
}

// Calls made before the ready state wait in functionQueue. The frame that becomes ready sends
// app_open and raises the event, and the next one runs the queue in the order of the calls.
TEST_F(FirebaseManagerTest, QueuedCallsAreSentOneFrameAfterReadyInOrderAfterAppOpen) {
    CreateManager(true);
    FirebaseAnalyticsManager::LogEvent("first call");
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::BUTTON_CLICK, "Click Play Car 3");
    FirebaseAnalyticsManager::LogScreen("Gameplay");
    ASSERT_EQ(FirebaseManager::functionQueue.size(), 3u);

    // Takes the size inside the handler: 3 means that no queued call had run when the event was
    // raised.
    std::size_t queuedWhenReady = 0;
    FirebaseManager::OnFirebaseInitialised.Subscribe(
        [&] { queuedWhenReady = FirebaseManager::functionQueue.size(); });
    engine::LogCapture log;
    // Ten rounds at most, so a manager that never gets ready fails the test and does not hang it.
    for (int i = 0; i < 10 && !FirebaseManager::IsInitialised(); ++i) {
        services::AppServices::WaitIdle();
        Frame();
    }
    // The frame that raised the ready event has passed; the queue waits for the next one.
    services::AppServices::WaitIdle();
    Frame();
    EXPECT_EQ(queuedWhenReady, 3u);
    EXPECT_TRUE(log.contains("Firebase initialised, invoking queued functions.."));
    Settle(2);
    EXPECT_TRUE(FirebaseManager::functionQueue.empty());
    auto events = Events();
    EXPECT_EQ(Names(events),
              (std::vector<std::string>{"app_open", "first_call", "button_click", "screen_view"}));
    // Index 0 is app_open, so the second queued call is at index 2.
    EXPECT_EQ(events[2].parameters, R"({"type":"click_play_car_3"})");
    EXPECT_EQ(events[3].parameters, R"({"screen_name":"gameplay"})");
}

TEST_F(FirebaseManagerTest, QueueRunsOnlyAfterTheReadyFrame) {
    CreateManager();
    FirebaseAnalyticsManager::LogEvent("early");
    // Stays at -1 until the handler runs, which ends the loop below on the very frame that became
    // ready.
    int frameOfReady = -1;
    FirebaseManager::OnFirebaseInitialised.Subscribe(
        [&] { frameOfReady = static_cast<int>(engine::Time::frameCount()); });
    for (int i = 0; i < 10 && frameOfReady < 0; ++i) {
        services::AppServices::WaitIdle();
        Frame();
    }
    ASSERT_GE(frameOfReady, 0);
    EXPECT_EQ(FirebaseManager::functionQueue.size(), 1u);
    // One frame with no wait for the services is enough, so emptying the queue depends on the
    // frame alone.
    Frame();
    EXPECT_TRUE(FirebaseManager::functionQueue.empty());
}

// The status to put in the services' configuration and the exact line the manager has to log for
// it.
struct FailedCheck {
    const char* status;
    const char* error;
};

class FailedCheckTest : public AnalyticsFixture,
                        public ::testing::WithParamInterface<FailedCheck> {};

// A failed check still ends the initialisation, so the done event fires and the ready event does
// not. Both calls stay queued and no row is written, not even app_open. The ten rounds give a
// repeated check time to show up as a second log line or a second done event.
TEST_P(FailedCheckTest, LogsTheErrorRaisesDoneOnceAndKeepsCallsQueued) {
    // For "disabled" this writes {"dependency_status": "disabled"}.
    WriteServicesConfig(std::string(R"({"dependency_status": ")") + GetParam().status + "\"}");
    int done = 0, ready = 0;
    FirebaseManager::OnFirebaseInitialisationDone.Subscribe([&] { ++done; });
    FirebaseManager::OnFirebaseInitialised.Subscribe([&] { ++ready; });
    engine::LogCapture log;
    CreateManager();
    FirebaseAnalyticsManager::LogEvent("queued");
    FirebaseAnalyticsManager::SetUserProperty("app_store", "GooglePlay");
    Settle(10);
    EXPECT_EQ(log.count(GetParam().error), 1) << GetParam().status;
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(FirebaseManager::IsInitialised());
    EXPECT_EQ(FirebaseManager::functionQueue.size(), 2u);
    EXPECT_TRUE(Rows().empty());
}

// "other" covers the fallback message for a status with no text of its own, and "check_error" a
// query that fails without giving a status.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FailedCheckTest,
    ::testing::Values(
        FailedCheck{"disabled", "Google Play Services is disabled! Unable to initialise Firebase."},
        FailedCheck{"invalid",
                    "Invalid Google Play Services setup! Unable to initialise Firebase."},
        FailedCheck{"missing",
                    "Google Play Services not installed! Unable to initialise Firebase."},
        FailedCheck{"permission",
                    "Google Play Services permission error! Unable to initialise Firebase."},
        FailedCheck{"update_required",
                    "Google Play Services update required! Unable to initialise Firebase."},
        FailedCheck{"updating",
                    "Google Play Services is currently updating! Unable to initialise Firebase."},
        FailedCheck{"other", "Unknown Google Play Services error! Unable to initialise Firebase."},
        FailedCheck{"check_error",
                    "Failed to initialise firebase - the platform services could not be "
                    "queried"}));

// Each dot of the identifier becomes an underscore.
TEST_F(FirebaseManagerTest, PathFriendlyIdentifierAndTimestamp) {
    FirebaseManager* manager = CreateManager();
    manager->uniqueGameIdentifier = "com.quarto.city.drive";
    EXPECT_EQ(manager->GetPathFriendlyIdentifier(), "com_quarto_city_drive");
    std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The timestamp is in whole seconds since the epoch. The two clocks are read one after the
    // other and a second may tick over in between, so a difference of 2 is allowed.
    EXPECT_NEAR(static_cast<double>(manager->GetTimestamp()), static_cast<double>(now), 2.0);
}

// The second manager sits on its own object, and creating it must not redirect code that goes
// through the instance.
TEST_F(FirebaseManagerTest, ASecondManagerLeavesTheInstanceToTheFirst) {
    FirebaseManager* first = CreateManager();
    CreateManager();
    EXPECT_EQ(FirebaseManager::instance.get(), first);
}

}  // namespace
