#pragma once
// How the desktop stand-ins of the closed mobile SDKs behave, read from the file
// services.json in the data folder. Every key is optional; a missing or broken
// file (logged) gives the defaults, under which everything works.
//
//   {
//     "dependency_status": "available",   // the platform-services check answer:
//                                         //   "available", "disabled", "invalid", "missing",
//                                         //   "permission", "update_required", "updating",
//                                         //   "other", or "check_error" (the check cannot start)
//     "installed_packages": ["com.quarto.citydrive", "com.quarto.other"],
//                                         // what the package query of the native library
//                                         //   finds; none by default
//     "installations_available": true,    // false: the installations service is absent
//     "launch_intent_extras": ""          // what the app was launched with from a notification
//   }
#include <string>
#include <vector>

namespace services {

struct ServicesConfig {
    static constexpr const char* kFileName = "services.json";

    std::string dependencyStatus = "available";
    std::vector<std::string> installedPackages;
    bool installationsAvailable = true;
    std::string launchIntentExtras;

    // Reads services.json of the given data folder.
    static ServicesConfig Load(const std::string& dataDir);
    // Reads services.json of the engine's persistent data folder.
    static ServicesConfig LoadCurrent();
};

}  // namespace services
