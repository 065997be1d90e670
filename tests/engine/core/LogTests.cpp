// What the log prints: outside text shown so that it cannot drive the terminal.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogTest, PrintableTextEscapesWhatATerminalWouldObey) {
    struct Case {
        const char* name;
        // A std::string rather than a C string, because one case holds a NUL in its middle. That
        // case passes its length by hand: 6 for "before", 1 for the NUL and 5 for "after" make 12.
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"plain text", "coins 150 (car #3)", "coins 150 (car #3)"},
        {"screen clear", "\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
        {"window title", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"NUL inside", std::string("before\0after", 12), "before\\x00after"},
        {"line breaks and tabs", "a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},
        {"DEL", "x\x7fy", "x\\x7fy"},
        {"C1 control (CSI)",
         "\xc2\x9b"
         "2J",
         "\\u009b2J"},
        {"UTF-8 kept", "Bücher \xe2\x82\xac \xf0\x9f\x9a\x97",
         "Bücher \xe2\x82\xac \xf0\x9f\x9a\x97"},
        {"lone continuation byte", "a\x80z", "a\\x80z"},
        {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"surrogate half", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"cut short at the end", "ok\xe2\x82", "ok\\xe2\\x82"},
        {"raw CSI byte",
         "\x9b"
         "31m",
         "\\x9b31m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintableText(c.text), c.shown);
    }
}

TEST(LogTest, TheEchoIsEscapedWhileListenersGetTheLineAsWritten) {
    static constexpr char kLine[] = "input: \x1b[2J\0tail";
    // The size of the array less its closing NUL keeps the NUL before "tail", where construction
    // from a plain pointer would stop.
    const std::string line(kLine, sizeof kLine - 1);
    LogCapture log;
    testing::internal::CaptureStderr();
    Debug::LogError(line);
    std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(echoed, "error: input: \\x1b[2J\\x00tail\n");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, line);
}

}  // namespace
}  // namespace engine
