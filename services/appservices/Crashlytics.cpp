/*
 * Turns crash-reporter calls into items for AppServices::Record. Log lines, exceptions and custom
 * keys obey the crash-reporting switch; the user id and the switch changes are recorded regardless
 * of it. Without a running SDK each call does nothing.
 */
#include "services/appservices/Crashlytics.h"

#include <vector>

#include "services/appservices/AppServices.h"

namespace services {

// The whole line travels as the record's name, with no parameters.
void Crashlytics::Log(std::string line) {
    AppServices::Record(Collection::Crashlytics, "crash_log", std::move(line));
}

void Crashlytics::LogException(std::string type, std::string message) {
    std::vector<EventParameter> parameters;
    parameters.push_back({"message", std::move(message)});
    AppServices::Record(Collection::Crashlytics, "exception", std::move(type),
                        std::move(parameters));
}

void Crashlytics::SetCustomKey(std::string key, std::string value) {
    std::vector<EventParameter> parameters;
    parameters.push_back({"value", std::move(value)});
    AppServices::Record(Collection::Crashlytics, "crash_key", std::move(key),
                        std::move(parameters));
}

void Crashlytics::SetUserId(std::string userId) {
    AppServices::Record(Collection::Always, "crash_user_id", std::move(userId));
}

void Crashlytics::SetCrashlyticsCollectionEnabled(bool enabled) {
    // The switch changes first; the entry after it uses Collection::Always, so turning collection
    // off is itself recorded.
    if (AppServices* services = AppServices::Running()) services->crashlyticsEnabled = enabled;
    AppServices::Record(Collection::Always, "crashlytics_enabled", enabled ? "true" : "false");
}

}  // namespace services
