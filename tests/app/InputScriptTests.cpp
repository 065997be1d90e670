/*
 * Checks how script text becomes a list of timed events, or a single error that names the
 * offending line. The tests cover the accepted forms, the order of the events, a table of
 * malformed lines and loading from a file, which puts the path in front of the error. Coordinates
 * are written from the top of a 1280 x 720 canvas and come out counted from the bottom.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/InputScript.h"
#include "tests/support/TempDir.h"

namespace {

using Kind = InputEvent::Kind;

// A failed parse is recorded and gives an empty list, so a test checks the size before it indexes.
std::vector<InputEvent> ParseOk(std::string_view text) {
    std::string error;
    auto events = InputScript::Parse(text, error);
    EXPECT_TRUE(events) << error;
    return events.value_or(std::vector<InputEvent>{});
}

TEST(InputScriptParse, ReadsEveryEventSkippingCommentsAndBlankLines) {
    auto events = ParseOk(
        "# the road of one tap\n"
        "\n"
        "1.0 tap FreeRide          # a button named after its handler\r\n"
        "   \t\n"
        "3 key down left shift\n"
        "13.25 key up up\n"
        "13.5 tap 1180 560\n"
        "14 swipe 400 300 900 310.5 0.3\n"
        "15 tap Go In Car\n"
        "16 tap 3D View");
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].kind, Kind::TapName);
    // The trailing comment, the spaces before it and the carriage return must not end up in the
    // name.
    EXPECT_EQ(events[0].name, "FreeRide");
    EXPECT_EQ(events[0].line, 3);
    EXPECT_DOUBLE_EQ(events[0].time, 1.0);
    EXPECT_EQ(events[1].kind, Kind::KeyDown);
    EXPECT_EQ(events[1].name, "left shift");
    EXPECT_EQ(events[2].kind, Kind::KeyUp);
    EXPECT_EQ(events[2].name, "up");
    EXPECT_DOUBLE_EQ(events[2].time, 13.25);
    EXPECT_EQ(events[3].kind, Kind::TapPoint);
    // Script points count y from the top, as a screenshot does; events hold canvas units, y up.
    EXPECT_EQ(events[3].from, engine::Vec2(1180, 160));
    EXPECT_EQ(events[4].kind, Kind::Swipe);
    EXPECT_EQ(events[4].from, engine::Vec2(400, 420));
    // Only y is turned over: 720 - 310.5 = 409.5.
    EXPECT_EQ(events[4].to, engine::Vec2(900, 409.5f));
    EXPECT_DOUBLE_EQ(events[4].duration, 0.3);
    EXPECT_EQ(events[5].name, "Go In Car");
    EXPECT_EQ(events[6].kind, Kind::TapName);  // not all numbers: a name
    EXPECT_EQ(events[6].name, "3D View");
    EXPECT_EQ(events[6].line, 10);
}

TEST(InputScriptParse, OrdersByTimeKeepingFileOrderForEqualTimes) {
    auto events = ParseOk("2 key down a\n1 key down b\n2 key up a\n0 key down c\n");
    std::vector<int> lines;
    for (const auto& e : events) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{4, 2, 1, 3}));
}

TEST(InputScriptParse, EmptyTextIsAnEmptyScript) {
    EXPECT_TRUE(ParseOk("").empty());
    EXPECT_TRUE(ParseOk("# nothing\n\n").empty());
}

// The byte order mark is a literal of its own because a hex escape takes in every hex digit after
// it, so a 1 right behind it would become part of the escape.
TEST(InputScriptParse, AByteOrderMarkIsSkippedAndTheCanvasCornersAreIn) {
    auto events = ParseOk(
        "\xEF\xBB\xBF"
        "1 tap 0 0\n2 tap 1280 720\n3 key down [1]\n");
    ASSERT_EQ(events.size(), 3u);
    // Both edges belong to the canvas: y 0 at the top becomes 720, and 720 becomes 0.
    EXPECT_EQ(events[0].from, engine::Vec2(0, 720));
    EXPECT_EQ(events[1].from, engine::Vec2(1280, 0));
    EXPECT_EQ(events[2].name, "[1]");
}

TEST(InputScriptParse, TheFirstMalformedLineIsReportedWithItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 jump", "line 1: unknown event 'jump'"},
        {"# ok\n1 tap A\nsoon tap A", "line 3: seconds 'soon' is not a number"},
        {"1s tap A", "line 1: seconds '1s' is not a number"},
        {"nan tap A", "line 1: seconds 'nan' is not a number"},
        {"-1 tap A", "line 1: negative seconds -1"},
        {"\n\n2", "line 3: missing the event after the seconds"},
        {"1 key", "line 1: key needs 'down' or 'up'"},
        {"1 key press a", "line 1: key needs 'down' or 'up'"},
        {"1 key down", "line 1: missing fields, expected key down <name>"},
        {"1 key up   # which?", "line 1: missing fields, expected key up <name>"},
        {"1 tap", "line 1: missing fields, expected tap <object name> or tap <x> <y>"},
        {"1 tap 100", "line 1: missing fields, expected tap <x> <y>"},
        {"1 tap 100 200 300", "line 1: extra fields, expected tap <x> <y>"},
        {"1 swipe 1 2 3 4",
         "line 1: missing fields, expected swipe <x1> <y1> <x2> <y2> <duration>"},
        {"1 swipe 1 2 3 4 5 6",
         "line 1: extra fields, expected swipe <x1> <y1> <x2> <y2> <duration>"},
        {"1 swipe 1 two 3 4 0.5", "line 1: y1 'two' is not a number"},
        {"1 swipe 1 2 3 4 -0.5", "line 1: negative swipe duration -0.5"},
        {"1 tap A\n2 tap B\n3 bogus\n4 bogus", "line 3: unknown event 'bogus'"},
        {"1 tap 1e39 0", "line 1: the point 1e39 0 is outside the canvas (0..1280, 0..720)"},
        {"1 tap 1e400 0", "line 1: x '1e400' is not a number"},
        {"1 tap 640 inf", "line 1: y 'inf' is not a number"},
        {"1 tap -1 0", "line 1: the point -1 0 is outside the canvas (0..1280, 0..720)"},
        {"1 tap 1280.5 0", "line 1: the point 1280.5 0 is outside the canvas (0..1280, 0..720)"},
        {"1 swipe 0 0 0 721 0.1",
         "line 1: the point 0 721 is outside the canvas (0..1280, 0..720)"},
        {"1 key down jump",
         "line 1: unknown key 'jump' (keys are named as \"a\", \"space\", \"left shift\")"},
        {"1 key up Space",
         "line 1: unknown key 'Space' (keys are named as \"a\", \"space\", \"left shift\")"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1 tap A",
         "line 1: seconds '\xEF\xBB\xBF"
         "1' is not a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        // The whole message is compared, so a change of wording in the parser has to be made in
        // this table too.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScriptLoad, ReadsAFileAndReportsOneThatCannotBeRead) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("ok.txt")) << "0.5 tap Pause\n";
    std::string error;
    auto events = InputScript::Load(dir.file("ok.txt"), error);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 1u);

    // A folder is tried as well as an absent file, because on Linux opening a folder can succeed
    // and only the reading fails.
    for (const std::string& path : {dir.file("missing.txt"), dir.path()}) {
        // Cleared so that a message left from the previous path cannot pass for a new one.
        error.clear();
        EXPECT_FALSE(InputScript::Load(path, error)) << path;
        EXPECT_EQ(error, path + ": cannot be read");
    }
    std::ofstream(dir.file("bad.txt")) << "0.5 tap Pause\n1 key down nokey\n";
    EXPECT_FALSE(InputScript::Load(dir.file("bad.txt"), error));
    // Only the start is compared, as the message goes on with a hint on how keys are named.
    EXPECT_TRUE(error.starts_with(dir.file("bad.txt") + ": line 2: unknown key 'nokey'")) << error;
}

}  // namespace
