#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "services/appservices/AppServices.h"
#include "services/appservices/DependencyCheck.h"
#include "services/appservices/Installations.h"
#include "services/appservices/Messaging.h"
#include "tests/services/EventRows.h"
#include "tests/support/TestWorld.h"

namespace {

using services::DependencyStatus;

class AppServicesTest : public testing_support::TestWorld {
protected:
    void TearDown() override {
        services::AppServices::Shutdown();
        TestWorld::TearDown();
    }
    void WriteConfig(const std::string& json) {
        std::ofstream(dataDir().file("services.json")) << json;
    }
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
    WriteConfig("{ broken json");
    EXPECT_EQ(Check(), DependencyStatus::Available);
    WriteConfig(R"({"dependency_status": "check_error"})");
    EXPECT_THROW(Check(), std::runtime_error);
}

TEST_F(AppServicesTest, TheInstallationIdStaysTheSameAcrossRuns) {
    auto getId = [] {
        std::promise<std::string> id;
        services::Installations::GetIdAsync(
            [&](std::string value, std::string) { id.set_value(value); });
        return id.get_future().get();
    };
    std::string first = getId();
    EXPECT_EQ(first.size(), 22u);
    services::AppServices::Shutdown();
    EXPECT_EQ(getId(), first);
}

TEST_F(AppServicesTest, TopicsAreKeptAndBadNamesFail) {
    std::promise<services::TaskResult> good, bad;
    services::Messaging::SubscribeAsync("main", [&](services::TaskResult r) { good.set_value(r); });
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
    services::Messaging::SetTokenReceivedHandler([&](const std::string& t) { token.set_value(t); });
    std::string received = token.get_future().get();
    EXPECT_FALSE(received.empty());
    ASSERT_TRUE(services::AppServices::WaitIdle());
    for (const auto& row : testing_support::ReadEventRows(dataDir().file("events.db"))) {
        EXPECT_EQ(row.name.find(received), std::string::npos);
        EXPECT_EQ(row.parameters.find(received), std::string::npos);
    }
}

}  // namespace
