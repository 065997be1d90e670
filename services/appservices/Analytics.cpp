/*
 * Turns each analytics call into one item for AppServices::Record, which decides whether it is
 * kept. The LogEvent overloads wrap their single value in a parameter list and end in the vector
 * overload. Events and user properties obey the analytics switch, while the user id and the switch
 * changes themselves are recorded regardless of it.
 */
#include "services/appservices/Analytics.h"

namespace services {

void Analytics::LogEvent(std::string name) {
    LogEvent(std::move(name), std::vector<EventParameter>{});
}

void Analytics::LogEvent(std::string name, std::string parameter, std::string value) {
    std::vector<EventParameter> parameters;
    parameters.push_back({std::move(parameter), std::move(value)});
    LogEvent(std::move(name), std::move(parameters));
}

void Analytics::LogEvent(std::string name, std::string parameter, double value) {
    std::vector<EventParameter> parameters;
    parameters.push_back({std::move(parameter), value});
    LogEvent(std::move(name), std::move(parameters));
}

// The parameter keeps its integer type in the variant. A plain int converts equally well to double
// and to int64_t, so callers must pass an exact type to avoid an ambiguous call.
void Analytics::LogEvent(std::string name, std::string parameter, std::int64_t value) {
    std::vector<EventParameter> parameters;
    parameters.push_back({std::move(parameter), value});
    LogEvent(std::move(name), std::move(parameters));
}

void Analytics::LogEvent(std::string name, std::vector<EventParameter> parameters) {
    AppServices::Record(Collection::Analytics, "event", std::move(name), std::move(parameters));
}

void Analytics::SetUserProperty(std::string name, std::string value) {
    std::vector<EventParameter> parameters;
    parameters.push_back({"value", std::move(value)});
    AppServices::Record(Collection::Analytics, "user_property", std::move(name),
                        std::move(parameters));
}

void Analytics::SetUserId(std::string userId) {
    AppServices::Record(Collection::Always, "user_id", std::move(userId));
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    // The switch flips before the record is made; Collection::Always lets the "false" entry
    // through although collection is now off.
    if (AppServices* services = AppServices::Running()) services->analyticsEnabled = enabled;
    AppServices::Record(Collection::Always, "analytics_enabled", enabled ? "true" : "false");
}

void Analytics::SetLogLevel(ServiceLogLevel level) {
    if (AppServices* services = AppServices::Running()) services->logLevel = level;
}

}  // namespace services
