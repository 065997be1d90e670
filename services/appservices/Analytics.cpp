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

void Analytics::LogEvent(std::string name, std::string parameter, std::int64_t value) {
    std::vector<EventParameter> parameters;
    parameters.push_back({std::move(parameter), value});
    LogEvent(std::move(name), std::move(parameters));
}

void Analytics::LogEvent(std::string name, std::vector<EventParameter> parameters) {
    AppServices& services = AppServices::Get();
    if (!services.analyticsEnabled.load(std::memory_order_relaxed)) return;
    services.Record("event", std::move(name), std::move(parameters));
}

void Analytics::SetUserProperty(std::string name, std::string value) {
    AppServices& services = AppServices::Get();
    if (!services.analyticsEnabled.load(std::memory_order_relaxed)) return;
    std::vector<EventParameter> parameters;
    parameters.push_back({"value", std::move(value)});
    services.Record("user_property", std::move(name), std::move(parameters));
}

void Analytics::SetUserId(std::string userId) {
    AppServices::Get().Record("user_id", std::move(userId));
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    AppServices& services = AppServices::Get();
    services.analyticsEnabled = enabled;
    services.Record("analytics_enabled", enabled ? "true" : "false");
}

void Analytics::SetLogLevel(ServiceLogLevel level) {
    AppServices::Get().logLevel = level;
}

}  // namespace services
