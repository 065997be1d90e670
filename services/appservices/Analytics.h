#pragma once
// The analytics service: events with parameters, screens, user properties and
// the user id. What it receives is kept in the event store (kind "event",
// "user_property", "user_id", "analytics_enabled").
#include <string>
#include <vector>

#include "services/appservices/AppServices.h"
#include "services/appservices/EventRecord.h"

namespace services {

class Analytics {
public:
    static constexpr const char* kEventScreenView = "screen_view";
    static constexpr const char* kParameterScreenName = "screen_name";

    static void LogEvent(std::string name);
    static void LogEvent(std::string name, std::string parameter, std::string value);
    static void LogEvent(std::string name, std::string parameter, double value);
    static void LogEvent(std::string name, std::string parameter, std::int64_t value);
    static void LogEvent(std::string name, std::vector<EventParameter> parameters);
    static void SetUserProperty(std::string name, std::string value);
    static void SetUserId(std::string userId);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void SetLogLevel(ServiceLogLevel level);
};

}  // namespace services
