/*
 * Answers the dependency check from the configured status name instead of querying anything.
 * Failures to start are thrown on the calling thread, while a status is delivered through the
 * SDK's worker.
 */
#include "services/appservices/DependencyCheck.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "services/appservices/AppServices.h"
#include "services/config/ServicesConfig.h"

namespace services {

// Matches are exact and case-sensitive. "check_error" is deliberately not a status here: the check
// below handles it before the lookup and throws.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
    if (name == "available") return DependencyStatus::Available;
    if (name == "disabled") return DependencyStatus::UnavailableDisabled;
    if (name == "invalid") return DependencyStatus::UnavailableInvalid;
    if (name == "missing") return DependencyStatus::UnavailableMissing;
    if (name == "permission") return DependencyStatus::UnavailablePermission;
    if (name == "update_required") return DependencyStatus::UnavailableUpdaterequired;
    if (name == "updating") return DependencyStatus::UnavailableUpdating;
    if (name == "other") return DependencyStatus::UnavailableOther;
    return std::nullopt;
}

void DependencyCheck::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    AppServices* services = AppServices::Running();
    if (!services) throw std::runtime_error("the app services are not started");
    const ServicesConfig& config = services->config();
    if (config.dependencyStatus == "check_error")
        throw std::runtime_error("the platform services could not be queried");
    std::optional<DependencyStatus> status = DependencyStatusFromName(config.dependencyStatus);
    // An unrecognised name, the empty one included, is logged and still answered as
    // UnavailableOther, so the caller is not left without a reply.
    if (!status) {
        engine::Debug::LogError("Services config: unknown dependency_status \"" +
                                config.dependencyStatus + "\", answering \"other\"");
        status = DependencyStatus::UnavailableOther;
    }
    // The task carries its own copy of the status and uses nothing of the configuration later. An
    // empty callback is accepted and skipped.
    services->worker().Post([done = std::move(done), answer = *status] {
        if (done) done(answer);
    });
}

}  // namespace services
