/*
 * Checks the SQLite event store through the file it leaves behind. Tests append records to a store
 * in a temporary folder, commit them with Flush or by destroying the store, and read the rows back
 * separately with ReadEventRows. They cover order, a second run on the same file, and the JSON
 * text of parameters. They also cover a path that cannot be used as it is: a foreign file or link
 * is renamed out of the way and a new store takes its place, while a missing folder makes Flush
 * return false.
 */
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

// All records carry the same time, so the order the tests see cannot come from sorting by time.
EventRecord Event(std::string name, std::vector<EventParameter> parameters = {}) {
    return EventRecord{1700000000000, "event", std::move(name), std::move(parameters)};
}

TEST(EventStoreTest, KeepsEveryRecordInOrder) {
    testing_support::TempDir dir;
    {
        EventStore store(dir.file("events.db"));
        for (int i = 0; i < 2500; ++i) store.Append(Event("e" + std::to_string(i)));
        EXPECT_TRUE(store.Flush());
        // Read while the store is still open: after a successful Flush the rows are visible to
        // other readers of the file.
        auto rows = testing_support::ReadEventRows(dir.file("events.db"));
        ASSERT_EQ(rows.size(), 2500u);
        EXPECT_EQ(rows.front().name, "e0");
        EXPECT_EQ(rows.back().name, "e2499");
        // No Flush follows, so only the destructor at the end of this block can commit this
        // record, making 2500 + 1 rows.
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
        // The store is destroyed at the end of each pass, so the second pass opens a file that
        // already holds the row "run0".
        EventStore store(dir.file("events.db"));
        store.Append(Event("run" + std::to_string(run)));
    }
    auto rows = testing_support::ReadEventRows(dir.file("events.db"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "run1");
}

TEST(EventStoreTest, ParametersAreJsonEvenForBrokenText) {
    // The byte C3 begins a two-byte UTF-8 sequence that is cut off here. It must become U+FFFD,
    // the bytes EF BF BD, because JSON text has to be valid UTF-8. The value 0.125 is exact in
    // binary, so it can be compared with ==.
    std::vector<EventParameter> parameters = {
        {"text", std::string("caf\xC3")}, {"real", 0.125}, {"count", std::int64_t{-7}}};
    auto json = nlohmann::json::parse(EventStore::ParametersText(parameters));
    EXPECT_EQ(json["real"], 0.125);
    EXPECT_EQ(json["count"], -7);
    EXPECT_EQ(json["text"], "caf\xEF\xBF\xBD");
    EXPECT_EQ(EventStore::ParametersText({}), "{}");
}

// Searches by prefix because the names of files moved aside continue after it with a part the
// tests do not fix.
std::vector<std::filesystem::path> EntriesStartingWith(const std::string& folder,
                                                       const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

TEST(EventStoreTest, AFileThatIsNotOursIsMovedAsideUntouchedAndANewOneStarted) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", std::string(8192, '\x5a')},
        {"one byte", "x"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        testing_support::TempDir dir;
        std::ofstream(dir.file("events.db"), std::ios::binary) << bytes;
        engine::LogCapture log;
        {
            // Opening the store moves the unreadable file aside, so this record goes to a new
            // events.db and is its only row.
            EventStore store(dir.file("events.db"));
            store.Append(Event("after"));
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_TRUE(log.containsPart("is unreadable"));
        EXPECT_EQ(testing_support::ReadEventRows(dir.file("events.db")).size(), 1u);
        auto aside = EntriesStartingWith(dir.path(), "events.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // Binary on both sides, so the comparison proves that the moved file kept its exact bytes.
        std::ifstream in(aside[0], std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), bytes);
    }
}

TEST(EventStoreTest, ALinkIsNeverFollowed) {
    // Three kinds of target: a file with content, a path where nothing exists, and a device. Only
    // the first is created below, so "dangling" really leads nowhere.
    for (const char* target : {"outside.db", "dangling", "/dev/null"}) {
        SCOPED_TRACE(target);
        testing_support::TempDir dir, outside;
        std::filesystem::path to =
            target[0] == '/' ? std::filesystem::path(target) : outside.fsPath() / target;
        if (std::string(target) == "outside.db") std::ofstream(to) << "keep";
        std::filesystem::create_symlink(to, dir.file("events.db"));
        engine::LogCapture log;
        {
            EventStore store(dir.file("events.db"));
            store.Append(Event("after"));
            EXPECT_TRUE(store.Flush());
        }
        EXPECT_TRUE(log.containsPart("events.db is a symbolic link"));
        // The link itself was renamed to a "foreign" name and events.db is now a store of its own,
        // while the target keeps its text.
        EXPECT_EQ(testing_support::ReadEventRows(dir.file("events.db")).size(), 1u);
        EXPECT_EQ(EntriesStartingWith(dir.path(), "events.db.foreign-").size(), 1u);
        if (std::string(target) == "outside.db") {
            std::ifstream in(to);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep");
        }
        // Opening through the dangling link with permission to create would have made this file
        // outside the data folder.
        EXPECT_FALSE(std::filesystem::exists(outside.fsPath() / "dangling"));
    }
}

TEST(EventStoreTest, AnUnusableFolderIsLoggedAndNothingCrashes) {
    engine::LogCapture log;
    // The parent folder does not exist. The constructor and Append must still return normally, and
    // the failure is reported by the log and by Flush.
    EventStore store("/nonexistent-folder-for-citydrive/events.db");
    store.Append(Event("lost"));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.containsPart("cannot use"));
}

}  // namespace
