// What the program says and returns for command lines that cannot be carried out,
// run as a shell runs it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using testing_support::RunProgram;

// One command line and what must come of it. The arguments are built by a function because the
// paths depend on a folder that exists only once the test runs; the function can also put files
// there first.
struct Case {
    const char* name;
    std::function<std::vector<std::string>(const testing_support::TempDir&)> args;
    int exitCode;
    std::string said;  // a fragment of the error stream
    // Further checks on the folder or the output, for cases where the status and the message are
    // not enough.
    std::function<void(const testing_support::TempDir&, const testing_support::ProgramResult&)>
        check = nullptr;
};

// GoogleTest finds this overload by the argument's type and shows the case's name in its reports.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The status tells the kinds of outcome apart: 2 for a request that is refused, 1 for an output
// file that cannot be written, 0 for a run that did its work, even if it ignored a message on the
// way.
const std::vector<Case> kCases = {
    {"a scene that does not exist",
     [](auto& d) {
         // 999 is a well-formed index, so the option parser lets it through and the program
         // refuses it against its own scenes.
         return std::vector<std::string>{"--headless", "--frames", "3",  "--data-dir",
                                         d.path(),     "--scene",  "999"};
     },
     2, "--scene 999: there is no such scene (scenes are 0 to 8)"},
    {"an empty data folder",
     [](auto&) {
         // The expected text runs on into "usage:", so the usage must follow directly after the
         // error.
         return std::vector<std::string>{"--headless", "--frames", "3", "--data-dir", ""};
     },
     2, "--data-dir needs a value\nusage:"},
    {"an empty input script name",
     [](auto& d) {
         return std::vector<std::string>{"--headless", "--data-dir", d.path(), "--input", ""};
     },
     2, "--input needs a value"},
    {"a missing input script, named once",
     [](auto& d) {
         return std::vector<std::string>{"--headless", "--data-dir", d.path(), "--input",
                                         d.file("missing.txt")};
     },
     2, "citydrive: " + std::string("MISSING") + ": cannot be read\n",
     [](auto&, auto& result) {
         // The first and the last place of the name are the same only if it appears once.
         EXPECT_EQ(result.err.find("missing.txt"), result.err.rfind("missing.txt"));
     }},
    {"an input script with escape sequences",
     [](auto& d) {
         // The script holds raw escape and bell bytes; the error must show them as readable \x
         // text.
         std::ofstream(d.file("evil.txt")) << "1 \x1b[2J\x1b]0;owned\x07\n";
         return std::vector<std::string>{"--headless", "--data-dir", d.path(), "--input",
                                         d.file("evil.txt")};
     },
     2, "line 1: unknown event '\\x1b[2J\\x1b]0;owned\\x07'"},
    {"a saved value of the wrong type",
     [](auto& d) {
         return std::vector<std::string>{"--headless",      "--frames", "3",
                                         "--data-dir",      d.path(),   "--prefs-set",
                                         "coins=int:plenty"};
     },
     2, "--prefs-set coins: not a whole number: plenty\nusage:"},
    {"a car that is not there",
     [](auto&) {
         // The option parser accepts -1 as a whole number, so this message comes from the vehicle
         // test itself.
         return std::vector<std::string>{"--vehicle-test", "-1"};
     },
     2, "vehicle-test: no car -1 (cars are 0 to 16)"},
    {"a state dump that cannot be written",
     [](auto& d) {
         // The parent folders do not exist, which makes the write fail for every user; a file
         // without write permission would not stop root.
         return std::vector<std::string>{"--headless",
                                         "--frames",
                                         "3",
                                         "--data-dir",
                                         d.path(),
                                         "--state-out",
                                         d.file("no/such/folder/state.json")};
     },
     1, "state-out: cannot write"},
    {"a screenshot that cannot be written",
     [](auto& d) {
         return std::vector<std::string>{"--headless",
                                         "--frames",
                                         "2",
                                         "--data-dir",
                                         d.path(),
                                         "--screenshot",
                                         d.file("no/such/folder/shot.png")};
     },
     1, "Screenshot: cannot write"},
    {"leftovers of interrupted writes are removed at start",
     [](auto& d) {
         // The folder has to be there first, because an output stream does not create folders.
         fs::create_directory(d.file("data"));
         std::ofstream(d.file("data/.installation_id.tmp-Ab12Cd")) << "half";
         std::ofstream(d.file("data/.messaging_token.tmp-zz99YY")) << "half";
         return std::vector<std::string>{"--headless", "--frames", "3", "--data-dir",
                                         d.file("data")};
     },
     0, "Data folder: removed 2 leftover temporary files of interrupted writes",
     [](auto& d, auto&) {
         // The message only claims the removal, so the files themselves are looked for.
         EXPECT_FALSE(fs::exists(d.file("data/.installation_id.tmp-Ab12Cd")));
         EXPECT_FALSE(fs::exists(d.file("data/.messaging_token.tmp-zz99YY")));
     }},
    {"a push message that is not one",
     [](auto& d) {
         // This is valid JSON without a sender, so it is refused as input; a message with an
         // unknown sender is merely ignored.
         std::ofstream(d.file("push.json")) << R"({"openedFromTray": true, "data": {}})";
         return std::vector<std::string>{
             "--headless", "--frames", "3", "--data-dir", d.path(), "--push", d.file("push.json")};
     },
     2, "push.json: needs \"from\": the sender, as a text"},
    {"a push message from a foreign sender is ignored and the game goes on",
     [](auto& d) {
         std::ofstream(d.file("push.json")) << R"({"from": "123456789", "openedFromTray": true,
                   "data": {"store": "all", "url": "https://play.google.com/store"}})";
         return std::vector<std::string>{"--headless",       "--frames",     "90",
                                         "--data-dir",       d.file("data"), "--push",
                                         d.file("push.json")};
     },
     0, "Message is not from this project's sender, ignoring..",
     [](auto&, auto& result) {
         // Reaching frame 90 shows that the ignored message did not end the run.
         EXPECT_NE(result.out.find("after 90 frames"), std::string::npos) << result.out;
     }},
    {"a push message that opens a store page quits the game and opens it",
     [](auto& d) {
         // The limit of 600 frames is there to be missed: the message must end the run before it
         // is reached.
         std::ofstream(d.file("push.json")) << R"({"from": "704158239016", "openedFromTray": true,
                   "data": {"store": "all", "url": "https://play.google.com/store/apps"}})";
         return std::vector<std::string>{"--headless",       "--frames",     "600",
                                         "--data-dir",       d.file("data"), "--push",
                                         d.file("push.json")};
     },
     0, "Message opening url: https://play.google.com/store/apps",
     [](auto&, auto& result) {
         // A headless run only logs the address, so the test opens no browser.
         EXPECT_NE(
             result.err.find("OpenURL (headless, not opened): https://play.google.com/store/apps"),
             std::string::npos);
         EXPECT_EQ(result.out.find("after 600 frames"), std::string::npos) << "it quit early";
     }},
    {"reading the events of a folder that is not there",
     [](auto& d) {
         // Two levels are absent, and the check looks for the upper one, so creating even part of
         // the path would show.
         return std::vector<std::string>{"--events", "--data-dir", d.file("not/there")};
     },
     0, "",
     [](auto& d, auto&) { EXPECT_FALSE(fs::exists(d.file("not"))) << "reading created it"; }},
};

// One test per case, so the runs go side by side.
class ProgramExitTest : public testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(CommandLines, ProgramExitTest, testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             // GoogleTest does not allow spaces or punctuation in test names, so
                             // "an empty data folder" becomes "anemptydatafolder". Names must
                             // still differ once stripped. The cast is needed because isalnum is
                             // undefined for negative values.
                             for (char ch : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

// Runs one case in a folder of its own, so runs at the same time share no saved data. Status,
// message and escape bytes are checked for every case, then the case's own check if it has one.
TEST_P(ProgramExitTest, SaysWhatHappenedAndExitsWithItsStatus) {
    const Case& c = GetParam();
    {
        testing_support::TempDir dir;
        // The arguments are built before the program starts, so files that the case writes are
        // already in place.
        auto result = RunProgram(CITYDRIVE_PROGRAM, c.args(dir));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        std::string said = c.said;
        // The table cannot know the folder's path, so it holds the 7-letter word MISSING, which is
        // replaced here by the full file name.
        if (auto at = said.find("MISSING"); at != std::string::npos)
            said.replace(at, 7, dir.file("missing.txt"));
        EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("\x1b"), std::string::npos) << "an escape reached the terminal";
        // Most cases leave this empty, and calling an empty std::function would throw.
        if (c.check) c.check(dir, result);
    }
}

}  // namespace
