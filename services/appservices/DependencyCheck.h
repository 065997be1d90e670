#pragma once
// The check (and fix) of the platform services the app services need. The
// answer comes on the SDK's worker thread; services.json chooses it.
#include <functional>

#include "services/appservices/DependencyStatus.h"

namespace services {

class DependencyCheck {
public:
    // Throws std::runtime_error when the check cannot even start
    // ("dependency_status": "check_error").
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
};

}  // namespace services
