/*
 * Runs the command that prints stored events and checks its text and exit code for a filled, an
 * absent and an unreadable store. The output goes to a stream in memory and is split into lines,
 * the first of them a heading.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "services/appservices/EventStore.h"
#include "services/appservices/EventsCommand.h"
#include "tests/support/TempDir.h"

namespace {

// open_memstream sets buffer and size reliably only once the stream is flushed or closed, so
// fclose comes before they are read. The buffer belongs to the caller and must be freed after the
// copy.
std::vector<std::string> PrintedLines(const std::string& dataDir, int& exitCode) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    exitCode = services::RunEventsCommand(dataDir, out);
    std::fclose(out);
    std::stringstream text(std::string(buffer, size));
    std::free(buffer);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

TEST(EventsCommandTest, PrintsTheRowsOldestFirst) {
    testing_support::TempDir dir;
    {
        services::EventStore store(dir.file("events.db"));
        store.Append({1700000000123, "event", "button_click", {{"type", std::string("play")}}});
        store.Append({1700000001000, "crash_log", "line\x1b[2J", {}});
    }
    int code = -1;
    auto lines = PrintedLines(dir.path(), code);
    EXPECT_EQ(code, 0);
    // A heading and two rows. The ".123" looked for below is the millisecond part of
    // 1700000000123.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("time", 0), 0u);
    EXPECT_NE(lines[0].find("parameters"), std::string::npos);
    EXPECT_NE(lines[1].find(".123"), std::string::npos);
    EXPECT_NE(lines[1].find("button_click"), std::string::npos);
    EXPECT_NE(lines[1].find(R"({"type":"play"})"), std::string::npos);
    // Control characters are shown, not sent to the terminal.
    EXPECT_NE(lines[2].find("line\\x1b[2J"), std::string::npos);
}

TEST(EventsCommandTest, AnAbsentStoreIsNotAnError) {
    testing_support::TempDir dir;
    int code = -1;
    auto lines = PrintedLines(dir.path(), code);
    EXPECT_EQ(code, 0);
    // With no store file there is still a first line, then the notice, and the exit code stays 0.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("no events"), std::string::npos);
}

TEST(EventsCommandTest, AnUnreadableStoreFails) {
    testing_support::TempDir dir;
    std::FILE* f = std::fopen(dir.file("events.db").c_str(), "wb");
    // 4096 bytes that are not a database: unlike an absent file, this must end with exit code 1.
    std::fputs(std::string(4096, 'x').c_str(), f);
    std::fclose(f);
    int code = -1;
    PrintedLines(dir.path(), code);
    EXPECT_EQ(code, 1);
}

}  // namespace
