/*
 * Drives the app services through their static functions, with an optional services.json in the
 * test's data folder as their only setting. A test makes its calls, then checks the answers given
 * to callbacks or the rows that reached events.db. Answers may come on another thread, so tests
 * block on a promise for them, and they call WaitIdle or Stop before reading rows. The services
 * are state shared by the whole process, so the fixture starts them before each test and stops
 * them after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "services/appservices/Analytics.h"
#include "services/appservices/AppServices.h"
#include "services/appservices/Crashlytics.h"
#include "services/appservices/DependencyCheck.h"
#include "services/appservices/Installations.h"
#include "services/appservices/Messaging.h"
#include "tests/services/EventRows.h"
#include "tests/support/TestWorld.h"

namespace {

using services::DependencyStatus;

class AppServicesTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        services::AppServices::Start(dataDir().path());
    }
    // Reverse order of SetUp: the services stop before the base tears down the world whose folder
    // they were started on.
    void TearDown() override {
        services::AppServices::Stop();
        TestWorld::TearDown();
    }
    // The services read it once, when they start: a new start for each config.
    void WriteConfig(const std::string& json) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before Start reads it. A named stream could still hold it in its buffer.
        std::ofstream(dataDir().file("services.json")) << json;
        services::AppServices::Start(dataDir().path());
    }
    // Turns the asynchronous check into a blocking call. The lambda holds references to locals,
    // which is valid because get() does not return until the callback has set the value. The
    // callback can only deliver a status, so the std::runtime_error that some tests expect has to
    // be thrown by the CheckAndFixDependenciesAsync call itself, on the calling thread.
    DependencyStatus Check(std::thread::id* answeredOn = nullptr) {
        std::promise<std::pair<DependencyStatus, std::thread::id>> answer;
        services::DependencyCheck::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            answer.set_value({s, std::this_thread::get_id()});
        });
        auto [status, thread] = answer.get_future().get();
        if (answeredOn) *answeredOn = thread;
        return status;
    }
};

TEST_F(AppServicesTest, DependencyCheckAnswersOnTheWorkerThread) {
    std::thread::id answeredOn;
    EXPECT_EQ(Check(&answeredOn), DependencyStatus::Available);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(AppServicesTest, DependencyStatusComesFromTheConfigFile) {
    WriteConfig(R"({"dependency_status": "update_required"})");
    EXPECT_EQ(Check(), DependencyStatus::UnavailableUpdaterequired);
    WriteConfig(R"({"dependency_status": "no such status"})");
    EXPECT_EQ(Check(), DependencyStatus::UnavailableOther);
    // Two kinds of bad input differ: a readable file with an unknown status gives
    // UnavailableOther, while a file that cannot be parsed gives Available, the same answer as a
    // start without any config.
    WriteConfig("{ broken json");
    EXPECT_EQ(Check(), DependencyStatus::Available);
    WriteConfig(R"({"dependency_status": "check_error"})");
    EXPECT_THROW(Check(), std::runtime_error);
}

TEST_F(AppServicesTest, TheConfigFileIsReadOnceWhenTheServicesStart) {
    WriteConfig(R"({"dependency_status": "missing", "installations_available": false})");
    // Written directly and not through WriteConfig, which would start the services again and so
    // pick up the new text. "missing" must still be the answer.
    std::ofstream(dataDir().file("services.json")) << R"({"dependency_status": "available"})";
    EXPECT_EQ(Check(), DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(services::Installations::Available());
}

TEST_F(AppServicesTest, StoppedServicesAnswerAsAnAbsentSdkAndKeepWhatWasSent) {
    services::Analytics::LogEvent("before_stop");
    std::promise<services::TaskResult> subscribed;
    services::Messaging::SubscribeAsync("main",
                                        [&](services::TaskResult r) { subscribed.set_value(r); });
    services::AppServices::Stop();  // the pending subscription is answered and kept first
    EXPECT_EQ(subscribed.get_future().get().status, services::TaskStatus::RanToCompletion);

    services::Analytics::LogEvent("after_stop");
    services::Crashlytics::Log("after_stop");
    EXPECT_FALSE(services::Installations::Available());
    EXPECT_THROW(Check(), std::runtime_error);
    // idError and late are plain variables read right after the calls, with no wait. Once stopped,
    // the services therefore have to run these callbacks before the call returns.
    std::string idError;
    services::Installations::GetIdAsync([&](std::string, std::string e) { idError = e; });
    EXPECT_EQ(idError, "the app services are not started");
    services::TaskResult late;
    services::Messaging::SubscribeAsync("other", [&](services::TaskResult r) { late = r; });
    EXPECT_EQ(late.status, services::TaskStatus::Faulted);

    auto rows = testing_support::ReadEventRows(dataDir().file("events.db"));
    std::vector<std::string> names;
    // Joins kind and name, so that one comparison covers the content, the number and the order of
    // the rows. Nothing named after_stop may appear, and the subscription to "other" leaves no row
    // either.
    for (const auto& row : rows) names.push_back(row.kind + " " + row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"event before_stop", "topic_subscribe main"}));
}

TEST_F(AppServicesTest, ACollectionThatIsOffKeepsNothingOfItsKind) {
    // Turning a collection off is itself recorded, as "analytics_enabled false". It stops only its
    // own kind: the crash log that follows is still kept.
    services::Analytics::SetAnalyticsCollectionEnabled(false);
    services::Analytics::LogEvent("dropped");
    services::Crashlytics::Log("kept");
    services::Crashlytics::SetCrashlyticsCollectionEnabled(false);
    services::Crashlytics::Log("dropped");
    services::Analytics::SetUserId("user-1");  // ids are always handed over
    // Records are written in the background, so the file is complete only once the services are
    // idle.
    ASSERT_TRUE(services::AppServices::WaitIdle());
    std::vector<std::string> names;
    for (const auto& row : testing_support::ReadEventRows(dataDir().file("events.db")))
        names.push_back(row.kind + " " + row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"analytics_enabled false", "crash_log kept",
                                               "crashlytics_enabled false", "user_id user-1"}));
}

TEST_F(AppServicesTest, TheInstallationIdStaysTheSameAcrossRuns) {
    // Blocks until the id arrives. The second callback argument, the error text, is ignored, so a
    // failure would show up as a wrong size or a different id.
    auto getId = [] {
        std::promise<std::string> id;
        services::Installations::GetIdAsync(
            [&](std::string value, std::string) { id.set_value(value); });
        return id.get_future().get();
    };
    std::string first = getId();
    EXPECT_EQ(first.size(), 22u);
    // Start is called again without a Stop in between, on the same folder, which is what lets the
    // id be found again.
    services::AppServices::Start(dataDir().path());  // the next run
    EXPECT_EQ(getId(), first);
}

TEST_F(AppServicesTest, TopicsAreKeptAndBadNamesFail) {
    std::promise<services::TaskResult> good, bad;
    services::Messaging::SubscribeAsync("main", [&](services::TaskResult r) { good.set_value(r); });
    // The spaces and the exclamation mark make this name invalid. It must come back as Faulted,
    // stay out of Topics() and leave no row, hence the single row expected below.
    services::Messaging::SubscribeAsync("not a topic!",
                                        [&](services::TaskResult r) { bad.set_value(r); });
    EXPECT_EQ(good.get_future().get().status, services::TaskStatus::RanToCompletion);
    EXPECT_EQ(bad.get_future().get().status, services::TaskStatus::Faulted);
    EXPECT_EQ(services::Messaging::Topics(), std::vector<std::string>{"main"});
    ASSERT_TRUE(services::AppServices::WaitIdle());
    auto rows = testing_support::ReadEventRows(dataDir().file("events.db"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, "topic_subscribe");
}

TEST_F(AppServicesTest, TheTokenReachesTheHandlerButNotTheStore) {
    std::promise<std::string> token;
    // A promise takes one value only, so a second call of the handler during this test would throw
    // from set_value.
    services::Messaging::SetTokenReceivedHandler([&](const std::string& t) { token.set_value(t); });
    std::string received = token.get_future().get();
    // An empty string is found at position 0 of any text, so the searches below mean something
    // only for a token that is not empty.
    EXPECT_FALSE(received.empty());
    ASSERT_TRUE(services::AppServices::WaitIdle());
    for (const auto& row : testing_support::ReadEventRows(dataDir().file("events.db"))) {
        EXPECT_EQ(row.name.find(received), std::string::npos);
        EXPECT_EQ(row.parameters.find(received), std::string::npos);
    }
}

}  // namespace
