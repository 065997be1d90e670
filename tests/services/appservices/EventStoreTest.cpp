#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/appservices/EventStore.h"
#include "tests/services/EventRows.h"
#include "tests/support/TempDir.h"

namespace {

using services::EventParameter;
using services::EventRecord;
using services::EventStore;

EventRecord Event(std::string name, std::vector<EventParameter> parameters = {}) {
    return EventRecord{1700000000000, "event", std::move(name), std::move(parameters)};
}

TEST(EventStoreTest, KeepsEveryRecordInOrder) {
    testing_support::TempDir dir;
    {
        EventStore store(dir.file("events.db"));
        for (int i = 0; i < 2500; ++i) store.Append(Event("e" + std::to_string(i)));
        EXPECT_TRUE(store.Flush());
        auto rows = testing_support::ReadEventRows(dir.file("events.db"));
        ASSERT_EQ(rows.size(), 2500u);
        EXPECT_EQ(rows.front().name, "e0");
        EXPECT_EQ(rows.back().name, "e2499");
        store.Append(Event("last"));
    }
    // Closing commits what was still pending.
    auto rows = testing_support::ReadEventRows(dir.file("events.db"));
    ASSERT_EQ(rows.size(), 2501u);
    EXPECT_EQ(rows.back().name, "last");
}

TEST(EventStoreTest, AddsToTheRowsOfAnEarlierRun) {
    testing_support::TempDir dir;
    for (int run = 0; run < 2; ++run) {
        EventStore store(dir.file("events.db"));
        store.Append(Event("run" + std::to_string(run)));
    }
    auto rows = testing_support::ReadEventRows(dir.file("events.db"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "run1");
}

TEST(EventStoreTest, ParametersAreJsonEvenForBrokenText) {
    std::vector<EventParameter> parameters = {
        {"text", std::string("caf\xC3")}, {"real", 0.125}, {"count", std::int64_t{-7}}};
    auto json = nlohmann::json::parse(EventStore::ParametersText(parameters));
    EXPECT_EQ(json["real"], 0.125);
    EXPECT_EQ(json["count"], -7);
    EXPECT_EQ(json["text"], "caf\xEF\xBF\xBD");
    EXPECT_EQ(EventStore::ParametersText({}), "{}");
}

TEST(EventStoreTest, AnUnreadableFileIsMovedAsideAndANewOneStarted) {
    testing_support::TempDir dir;
    std::string garbage(8192, '\x5a');
    std::ofstream(dir.file("events.db"), std::ios::binary) << garbage;
    engine::LogCapture log;
    {
        EventStore store(dir.file("events.db"));
        store.Append(Event("after"));
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(log.containsPart("is unreadable"));
    auto rows = testing_support::ReadEventRows(dir.file("events.db"));
    ASSERT_EQ(rows.size(), 1u);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("events.db.corrupt-", 0) == 0) {
            ++kept;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(content, garbage);
        }
    EXPECT_EQ(kept, 1);
}

TEST(EventStoreTest, AnUnusableFolderIsLoggedAndNothingCrashes) {
    engine::LogCapture log;
    EventStore store("/nonexistent-folder-for-citydrive/events.db");
    store.Append(Event("lost"));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.containsPart("cannot use"));
}

}  // namespace
