/*
 * Hands command lines to the option parser and checks the exact error or the values it took. Most
 * tests are tables of cases, where an empty error means the line is accepted. The parser judges
 * the form of a value and some ranges; others, such as the scene or the test car, pass here and
 * are left to the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/Options.h"

namespace {

ParseResult Parse(std::vector<std::string> args) {
    // The program name goes in before the pointers are gathered, as a later insert could move the
    // strings and leave argv dangling.
    args.insert(args.begin(), "citydrive");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// An empty value is refused just like an absent one. Ranges are tried at the edge: district 5
// passes and 6 does not, and build-walls starts at 1. The escape byte in the unknown option must
// come back as the visible text \x1b.
TEST(OptionsTest, EmptyAndMissingValuesAreErrorsNotDefaults) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--input", ""}, "--input needs a value"},
        {{"--push", ""}, "--push needs a value"},
        {{"--state-out", ""}, "--state-out needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a value"},
        {{"--apng-frames", "", "out"}, "--apng-frames needs an input file and an output folder"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", "/tmp/d", "--headless"}, ""},
        {{"--scene", "-1"}, "--scene needs a build index"},
        {{"--scene", "999"}, ""},  // the program knows its scenes; it says so (exit 2)
        {{"--frames", "1e3"}, "--frames needs a whole number of frames"},
        {{"--district", "5"}, ""},
        {{"--district", "6"}, "--district needs a district number from 0 to 5"},
        {{"--district", "-1"}, "--district needs a district number from 0 to 5"},
        {{"--build-walls", "2"}, ""},
        {{"--build-walls", "0"}, "--build-walls needs a loop number from 1"},
        {{"--bogus\x1b[2J"}, "unknown option: --bogus\\x1b[2J"},
    };
    for (const auto& c : cases) {
        // Names the arguments of the failing row, since all rows share the same checks.
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(Parse(c.args).error, c.error);
    }
}

// The car may be left out and is then 0. A following option such as --quiet is not taken as its
// value, but -1 is, because it reads as a number.
TEST(OptionsTest, TheVehicleTestCarIsAnyWholeNumberAndOptional) {
    struct Case {
        std::vector<std::string> args;
        int car;
        std::string error;
        bool hover = false;
    };
    const std::vector<Case> cases = {
        {{"--vehicle-test"}, 0, ""},
        {{"--vehicle-test", "4"}, 4, ""},
        {{"--vehicle-test", "-1"}, -1, ""},  // reported by the command as out of range
        {{"--vehicle-test", "--quiet"}, 0, ""},
        {{"--vehicle-test", "hover"}, 0, "", true},
        {{"--vehicle-test", "four"}, 0, "--vehicle-test takes a car index or hover"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ParseResult r = Parse(c.args);
        EXPECT_EQ(r.error, c.error);
        // The mode is set even in the row whose value is refused.
        EXPECT_TRUE(r.options.vehicleTest);
        EXPECT_EQ(r.options.vehicleTestHover, c.hover);
        // The car is compared only in accepted rows, so its value in a refused row means nothing.
        if (c.error.empty()) EXPECT_EQ(r.options.vehicleTestCar, c.car);
    }
}

// Without a level the test runs level 1. The rows 0 and 8 lie just outside the range, and a word
// gets a different message from a number out of range.
TEST(OptionsTest, TheRaceTestLevelIsACarouselLevelAndOptional) {
    struct Case {
        std::vector<std::string> args;
        int level;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--race-test"}, 1, ""},
        {{"--race-test", "7"}, 7, ""},
        {{"--race-test", "--headless"}, 1, ""},
        {{"--race-test", "0"}, 1, "--race-test takes a level from 1 to 7"},
        {{"--race-test", "8"}, 1, "--race-test takes a level from 1 to 7"},
        {{"--race-test", "one"}, 1, "--race-test takes a level number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ParseResult r = Parse(c.args);
        EXPECT_EQ(r.error, c.error);
        if (c.error.empty()) EXPECT_EQ(r.options.raceTestLevel, c.level);
    }
}

// --prefs-set takes a typed value; anything else names what is wrong with it.
TEST(OptionsTest, PrefsSetTakesTypedValuesInOrder) {
    struct Case {
        std::string arg;
        std::string error;  // empty: accepted
        std::string key;
        std::variant<int, float, std::string> value;
    };
    // The key ends at the first equals sign and the type at the colon after it; the rest is the
    // value as it stands, so "Ann=Lee:7" keeps both signs. An empty string is a valid value, an
    // empty key is not. 99999999999 is refused because it does not fit an int.
    const std::vector<Case> cases = {
        {"coins=int:5000", "", "coins", 5000},
        {"coins=int:-3", "", "coins", -3},
        {"time3=float:75.4", "", "time3", 75.4f},
        {"playername=string:Ann=Lee:7", "", "playername", std::string("Ann=Lee:7")},
        {"playername=string:", "", "playername", std::string()},
        {"coins=int:lots", "--prefs-set coins: not a whole number: lots", "", 0},
        {"coins=int:99999999999", "--prefs-set coins: not a whole number: 99999999999", "", 0},
        {"time3=float:nan", "--prefs-set time3: not a finite number: nan", "", 0},
        {"coins=bool:1", "--prefs-set coins: the type is int, float or string, not bool", "", 0},
        {"coins=5000", "--prefs-set needs KEY=int:N, KEY=float:X or KEY=string:S, not coins=5000",
         "", 0},
        {"=int:1", "--prefs-set needs KEY=int:N, KEY=float:X or KEY=string:S, not =int:1", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        ParseResult r = Parse({"--prefs-set", c.arg});
        EXPECT_EQ(r.error, c.error);
        if (!c.error.empty()) continue;
        ASSERT_EQ(r.options.prefsSet.size(), 1u);
        EXPECT_EQ(r.options.prefsSet[0].key, c.key);
        // Comparing variants checks the type too: a float 5000 would not equal the int 5000.
        EXPECT_EQ(r.options.prefsSet[0].value, c.value);
    }
    // A key given twice is kept as two entries in command line order, so whoever applies them in
    // turn ends with 2.
    ParseResult both = Parse({"--prefs-set", "coins=int:1", "--prefs-set", "coins=int:2"});
    ASSERT_EQ(both.options.prefsSet.size(), 2u);
    EXPECT_EQ(std::get<int>(both.options.prefsSet[1].value), 2) << "the later one comes last";
}

}  // namespace
