// A process killed while the writer is in the middle of a batch: what was
// committed stays, the file is whole. Its own program, so the fork happens
// while no other thread runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "services/appservices/EventStore.h"
#include "tests/services/EventRows.h"
#include "tests/support/TempDir.h"

namespace {

// Appends without end, reporting each committed total through the pipe.
[[noreturn]] void LogForever(const std::string& file, int reportFd) {
    services::EventStore store(file);
    std::uint64_t sent = 0;
    for (;;) {
        for (int i = 0; i < 2000; ++i, ++sent)
            store.Append({static_cast<std::int64_t>(sent),
                          "event",
                          "e" + std::to_string(sent),
                          {{"type", std::string(64, 'p')}}});
        store.Flush();
        if (write(reportFd, &sent, sizeof sent) != sizeof sent) _exit(1);
        // Keep appending at once, so the kill lands while a batch is being written.
    }
}

std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        if (check && sqlite3_step(check) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
    return result;
}

TEST(EventStoreKillTest, CommittedRowsSurviveAKillMidBatch) {
    testing_support::TempDir dir;
    std::string file = dir.file("events.db");
    for (int round = 0; round < 3; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            LogForever(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        std::uint64_t committed = 0, report = 0;
        for (int reports = 0; reports < 3 + round; ++reports) {
            ASSERT_EQ(read(pipeFds[0], &report, sizeof report), (ssize_t)sizeof report);
            committed = report;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        EXPECT_EQ(IntegrityCheck(file), "ok");
        auto rows = testing_support::ReadEventRows(file);
        // Each run starts its numbering at 0: this run's rows are the last ones, in order.
        std::size_t firstOfRun = rows.size();
        while (firstOfRun > 0 && rows[firstOfRun - 1].name != "e0") --firstOfRun;
        ASSERT_GT(firstOfRun, 0u);
        --firstOfRun;
        std::size_t kept = rows.size() - firstOfRun;
        EXPECT_GE(kept, committed);
        for (std::size_t i = 0; i < kept; ++i)
            ASSERT_EQ(rows[firstOfRun + i].name, "e" + std::to_string(i));
    }
}

}  // namespace
