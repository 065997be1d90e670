#pragma once
// The engine log: three levels, thread-safe, echoed to stderr, and a capture
// that tests read. What is echoed is escaped (PrintableText): log lines carry
// outside text (file contents, script words, stored values), and none of it may
// drive the terminal.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The text as a terminal may show it: control characters (C0 including NUL, DEL,
// and C1) and bytes that are not UTF-8 become "\xNN" (C1 characters "\u00NN");
// printable ASCII and well-formed UTF-8 stay as they are.
std::string PrintableText(std::string_view text);

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Echo to stderr (on by default; the program turns it off for --quiet runs).
    static void SetEcho(bool on);
    // Extra listeners, e.g. the crash reporter's log forwarding. Returns an id.
    static int AddListener(std::function<void(const LogLine&)> listener);
    static void RemoveListener(int id);
};

// Collects every line written while it lives. Tests use it to check exact log texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    bool contains(std::string_view text) const;          // an exact line
    bool containsPart(std::string_view fragment) const;  // a line holding the fragment
    int count(std::string_view text) const;
    void clear();

private:
    int id_;
    struct State;
    State* state_;
};

}  // namespace engine
