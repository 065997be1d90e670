// Saved progress outlives the run that made it: the real program, killed or
// signalled at several moments after a saved value changed, and started again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {
using testing_support::RunningProgram;

// The garage opened and closed: closing it stores the chosen car, "PLAYERCARSELECT".
constexpr const char* kScript = "0.5 tap openSelectCar\n1.0 tap closeSelectCar\n";
constexpr const char* kChangeLine = "input: line 2: tap closeSelectCar";

nlohmann::json NextStart(const testing_support::TempDir& dir) {
    auto result = testing_support::RunProgram(
        CITYDRIVE_PROGRAM, {"--headless", "--quiet", "--frames", "90", "--data-dir",
                            dir.file("data"), "--state-out", dir.file("next.json")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream in(dir.file("next.json"));
    return nlohmann::json::parse(in, nullptr, false);
}

// Every user id the app services were given in the runs so far.
std::set<std::string> RecordedUserIds(const std::string& eventsFile) {
    std::set<std::string> ids;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(eventsFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM events WHERE kind = 'user_id'", -1, &row, nullptr);
        while (row && sqlite3_step(row) == SQLITE_ROW)
            ids.insert(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return ids;
}

struct Ending {
    int signal;
    double secondsAfterTheChange;
};

void PrintTo(const Ending& e, std::ostream* out) {
    *out << sigabbrev_np(e.signal) << " " << e.secondsAfterTheChange << " s after the change";
}

// Each case is its own test, so they run side by side.
class DurabilityTest : public testing::TestWithParam<Ending> {};

// A change is on disk within a second; a signal takes the normal quit path at once.
INSTANTIATE_TEST_SUITE_P(Endings, DurabilityTest,
                         testing::Values(Ending{SIGKILL, 1.2}, Ending{SIGKILL, 2.0},
                                         Ending{SIGKILL, 3.0}, Ending{SIGTERM, 0},
                                         Ending{SIGINT, 0}, Ending{SIGHUP, 0}),
                         [](const auto& info) {
                             return std::string(sigabbrev_np(info.param.signal)) + "After" +
                                    std::to_string(int(info.param.secondsAfterTheChange * 1000)) +
                                    "ms";
                         });

TEST_P(DurabilityTest, ASavedValueSurvivesAKillOrASignalAfterItChanged) {
    const Ending& c = GetParam();
    {
        testing_support::TempDir dir;
        std::ofstream(dir.file("script.txt")) << kScript;
        {
            RunningProgram run(CITYDRIVE_PROGRAM, {"--headless", "--data-dir", dir.file("data"),
                                                   "--input", dir.file("script.txt")});
            // Generous waits: a loaded machine may take a minute to start a sanitized build.
            ASSERT_TRUE(run.WaitForLine(kChangeLine, 300)) << "the script never closed the garage";
            std::this_thread::sleep_for(std::chrono::duration<double>(c.secondsAfterTheChange));
            run.Signal(c.signal);
            auto ended = run.Wait(300);
            if (c.signal == SIGKILL) {
                EXPECT_EQ(ended.signal, SIGKILL);
            } else {
                EXPECT_EQ(ended.exitCode, 0) << "not the normal quit path:\n" << ended.err;
                EXPECT_NE(ended.err.find("SIG" + std::string(sigabbrev_np(c.signal)) +
                                         " received; quitting"),
                          std::string::npos)
                    << ended.err;
                EXPECT_NE(ended.out.find("citydrive: scene 4 (Garages) after"), std::string::npos);
            }
        }
        nlohmann::json next = NextStart(dir);
        ASSERT_TRUE(next.is_object());
        const auto& settings = next["settings"];
        EXPECT_EQ(settings.value("PLAYERCARSELECT", -1), 0) << settings.dump();
        EXPECT_EQ(settings.value("coins", -1), 0);
        // One user id across both runs, and it is the stored one.
        std::string stored = settings.value("firebase_user_id", "");
        EXPECT_EQ(RecordedUserIds(dir.file("data/events.db")), std::set<std::string>{stored});
    }
}

}  // namespace
