// The garage through the real program: saved values set on the command line,
// an input script that buys a car, and the state the run leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// Runs the program for 300 frames on the given script and returns the state it wrote. Unreadable
// JSON comes back as a discarded value instead of an exception, so callers check is_object()
// first.
json RunGarage(const testing_support::TempDir& dir, const std::string& script,
               std::vector<std::string> extra) {
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // program opens it.
    std::ofstream(dir.file("script.input")) << script;
    std::vector<std::string> args{"--headless",  "--quiet",
                                  "--frames",    "300",
                                  "--data-dir",  dir.file("data"),
                                  "--input",     dir.file("script.input"),
                                  "--state-out", dir.file("state.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    auto result = testing_support::RunProgram(CITYDRIVE_PROGRAM, args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream in(dir.file("state.json"));
    return json::parse(in, nullptr, false);
}

// Three NextCar taps lead from car 0 to car 3, which is bought before the garage closes and stores
// the choice.
TEST(GarageRunTest, CoinsFromTheCommandLineBuyCarThreeAndTheSelectionKeepsIt) {
    testing_support::TempDir dir;
    json state = RunGarage(dir,
                           "1.0 tap openSelectCar\n"
                           "1.5 tap NextCar\n"
                           "1.8 tap NextCar\n"
                           "2.1 tap NextCar\n"
                           "2.5 tap BuyCar\n"
                           "3.0 tap closeSelectCar\n",
                           {"--prefs-set", "coins=int:5000"});
    ASSERT_TRUE(state.is_object());
    const json settings = state.value("settings", json::object());
    // The fallback of -1 differs from the expected value, so an absent key fails the test.
    EXPECT_EQ(settings.value("unlockcar3", -1), 1);
    EXPECT_EQ(settings.value("coins", -1), 2000) << "5000 less car 3's price of 3000";
    EXPECT_EQ(settings.value("PLAYERCARSELECT", -1), 3);
    // The choice must be in the run's own configuration as well as in the saved settings.
    EXPECT_EQ(state.value("config", json::object()).value("car", -1), 3);
}

}  // namespace
