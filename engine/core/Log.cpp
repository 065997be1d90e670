/*
 * Writes log lines to stderr and hands them to registered listeners, from whichever thread logs.
 * The three level calls meet in Debug::Write, which echoes an escaped copy under one shared lock
 * and then calls the listeners with the raw text. LogCapture is such a listener: it stores lines
 * behind its own lock, and its queries work on a copy. Turning the echo off does not stop
 * listeners from receiving lines.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// The mutex guards every other field here, the echo flag included.
struct Listeners {
    std::mutex mutex;
    bool echo = true;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(const LogLine&)>>> list;
};

Listeners& listeners() {
    static Listeners* l = new Listeners;  // never destroyed: logging works during exit
    return *l;
}

void appendEscape(std::string& out, const char* introducer, unsigned char value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += introducer;
    out += kHex[value >> 4];
    out += kHex[value & 0xf];
}

// Length of the well-formed UTF-8 sequence at text[i] (2..4 bytes), or 0: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    // A lead below 0xc2 is a stray continuation byte or an overlong two-byte form. The size test
    // must come before the reads below, since a sequence may be cut off at the end of the text.
    if (lead < 0xc2 || lead > 0xf4 || i + length > text.size()) return 0;
    unsigned char second = byte(i + 1);
    // The second byte normally spans 0x80..0xbf; four leads narrow it. 0xe0 and 0xf0 raise the
    // floor against overlong forms, 0xed lowers the ceiling to keep out surrogates from U+D800,
    // and 0xf4 stops at U+10FFFF.
    unsigned char low = 0x80, high = 0xbf;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
    if (second < low || second > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
    return length;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
        } else if (std::size_t length = c >= 0x80 ? utf8SequenceLength(text, i) : 0) {
            auto second = static_cast<unsigned char>(text[i + 1]);
            if (c == 0xc2 && second < 0xa0)  // C1 control characters, U+0080..U+009F
                appendEscape(out, "\\u00", second);
            else
                out.append(text.substr(i, length));
            i += length;
        } else {
            // Only one byte is consumed, so scanning picks up again at the next valid character. A
            // newline lands here too and becomes \x0a, which keeps each echoed entry on one line.
            appendEscape(out, "\\x", c);
            ++i;
        }
    }
    return out;
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Log, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    auto& l = listeners();
    LogLine line{level, std::string(text)};
    std::vector<std::function<void(const LogLine&)>> copy;
    {
        std::lock_guard lock(l.mutex);
        // Echoing under the lock keeps whole lines from different threads in one order. NUL is
        // already escaped, so %s cannot cut the text short.
        if (l.echo) std::fprintf(stderr, "%s%s\n", prefix(level), PrintableText(line.text).c_str());
        for (auto& [id, fn] : l.list) copy.push_back(fn);
    }
    // Called on a copy with the lock released, because the mutex is not recursive: a listener that
    // logs, or adds or removes a listener, would otherwise deadlock.
    for (auto& fn : copy) fn(line);
}

void Debug::SetEcho(bool on) {
    std::lock_guard lock(listeners().mutex);
    listeners().echo = on;
}

int Debug::AddListener(std::function<void(const LogLine&)> listener) {
    auto& l = listeners();
    std::lock_guard lock(l.mutex);
    int id = l.nextId++;
    l.list.emplace_back(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(int id) {
    auto& l = listeners();
    std::lock_guard lock(l.mutex);
    // An unknown id matches nothing and is ignored.
    std::erase_if(l.list, [id](auto& p) { return p.first == id; });
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
    State* s = state_;
    // The listener holds the State pointer, not the LogCapture itself.
    id_ = Debug::AddListener([s](const LogLine& line) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Unregister first, as the listener's pointer must not outlive the state.
    Debug::RemoveListener(id_);
    delete state_;
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (auto& l : lines()) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::containsPart(std::string_view fragment) const {
    for (auto& l : lines())
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Compares the raw text in full, without the level prefix or escapes that stderr shows.
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines())
        if (l.text == text) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
