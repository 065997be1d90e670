#pragma once
// The answers of the platform-services check.
#include <optional>
#include <string_view>

namespace services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// The status named in services.json ("available", "missing", ...); nullopt for an unknown name.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

}  // namespace services
