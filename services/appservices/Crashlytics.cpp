#include "services/appservices/Crashlytics.h"

#include <vector>

#include "services/appservices/AppServices.h"

namespace services {
namespace {

bool Collecting(AppServices& services) {
    return services.crashlyticsEnabled.load(std::memory_order_relaxed);
}

}  // namespace

void Crashlytics::Log(std::string line) {
    AppServices& services = AppServices::Get();
    if (Collecting(services)) services.Record("crash_log", std::move(line));
}

void Crashlytics::LogException(std::string type, std::string message) {
    AppServices& services = AppServices::Get();
    if (!Collecting(services)) return;
    std::vector<EventParameter> parameters;
    parameters.push_back({"message", std::move(message)});
    services.Record("exception", std::move(type), std::move(parameters));
}

void Crashlytics::SetCustomKey(std::string key, std::string value) {
    AppServices& services = AppServices::Get();
    if (!Collecting(services)) return;
    std::vector<EventParameter> parameters;
    parameters.push_back({"value", std::move(value)});
    services.Record("crash_key", std::move(key), std::move(parameters));
}

void Crashlytics::SetUserId(std::string userId) {
    AppServices::Get().Record("crash_user_id", std::move(userId));
}

void Crashlytics::SetCrashlyticsCollectionEnabled(bool enabled) {
    AppServices& services = AppServices::Get();
    services.crashlyticsEnabled = enabled;
    services.Record("crashlytics_enabled", enabled ? "true" : "false");
}

}  // namespace services
