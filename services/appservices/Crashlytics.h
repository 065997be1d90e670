#pragma once
// The crash reporter: log lines, non-fatal exceptions, custom keys and the user
// id, kept in the event store (kind "crash_log", "exception", "crash_key",
// "crash_user_id", "crashlytics_enabled").
#include <string>

namespace services {

class Crashlytics {
public:
    static void Log(std::string line);
    static void LogException(std::string type, std::string message);
    static void SetCustomKey(std::string key, std::string value);
    static void SetUserId(std::string userId);
    static void SetCrashlyticsCollectionEnabled(bool enabled);
};

}  // namespace services
