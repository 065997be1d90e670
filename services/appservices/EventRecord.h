#pragma once
// One thing the app sent to the app services (an event, a user property, a
// crash-reporter line...), as kept in the local event store.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace services {

struct EventParameter {
    std::string name;
    std::variant<std::string, double, std::int64_t> value;
};

struct EventRecord {
    std::int64_t timeMs = 0;  // milliseconds since 1970-01-01 UTC
    const char* kind = "";    // "event", "user_property", "crash_log", ... (a literal)
    std::string name;
    std::vector<EventParameter> parameters;
};

}  // namespace services
