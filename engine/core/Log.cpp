#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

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
        if (l.echo) std::fprintf(stderr, "%s%s\n", prefix(level), line.text.c_str());
        for (auto& [id, fn] : l.list) copy.push_back(fn);
    }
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
    std::erase_if(l.list, [id](auto& p) { return p.first == id; });
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
    State* s = state_;
    id_ = Debug::AddListener([s](const LogLine& line) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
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
