// What the program says and returns for command lines that cannot be carried out,
// run as a shell runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using testing_support::RunProgram;

struct Case {
    const char* name;
    std::function<std::vector<std::string>(const testing_support::TempDir&)> args;
    int exitCode;
    std::string said;  // a fragment of the error stream
    std::function<void(const testing_support::TempDir&, const testing_support::ProgramResult&)>
        check = nullptr;
};

TEST(ProgramExitTest, WhatCannotBeDoneEndsWithAnErrorAndAnExitStatus) {
    const std::vector<Case> cases = {
        {"a scene that does not exist",
         [](auto& d) {
             return std::vector<std::string>{"--headless", "--frames", "3",  "--data-dir",
                                             d.path(),     "--scene",  "999"};
         },
         2, "--scene 999: there is no such scene (scenes are 0 to 8)"},
        {"an empty data folder",
         [](auto&) {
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
             EXPECT_EQ(result.err.find("missing.txt"), result.err.rfind("missing.txt"));
         }},
        {"an input script with escape sequences",
         [](auto& d) {
             std::ofstream(d.file("evil.txt")) << "1 \x1b[2J\x1b]0;owned\x07\n";
             return std::vector<std::string>{"--headless", "--data-dir", d.path(), "--input",
                                             d.file("evil.txt")};
         },
         2, "line 1: unknown event '\\x1b[2J\\x1b]0;owned\\x07'"},
        {"a car that is not there",
         [](auto&) {
             return std::vector<std::string>{"--vehicle-test", "-1"};
         },
         2, "vehicle-test: no car -1 (cars are 0 to 16)"},
        {"a state dump that cannot be written",
         [](auto& d) {
             return std::vector<std::string>{"--headless",
                                             "--frames",
                                             "3",
                                             "--data-dir",
                                             d.path(),
                                             "--state-out",
                                             d.file("no/such/folder/state.json")};
         },
         1, "state-out: cannot write"},
        {"reading the events of a folder that is not there",
         [](auto& d) {
             return std::vector<std::string>{"--events", "--data-dir", d.file("not/there")};
         },
         0, "",
         [](auto& d, auto&) { EXPECT_FALSE(fs::exists(d.file("not"))) << "reading created it"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        auto result = RunProgram(CITYDRIVE_PROGRAM, c.args(dir));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        std::string said = c.said;
        if (auto at = said.find("MISSING"); at != std::string::npos)
            said.replace(at, 7, dir.file("missing.txt"));
        EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("\x1b"), std::string::npos) << "an escape reached the terminal";
        if (c.check) c.check(dir, result);
    }
}

}  // namespace
