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
//     "launch_intent_extras": "",         // what the app was launched with from a notification
//     "consent": {                        // the consent SDK (see ConsentSettings)
//       "geography": "eea",
//       "required": true,
//       "latency_ms": 400,
//       "update_error": {"code": 2, "message": "Network unavailable"},
//       "form_error": {"code": 1, "message": "Form unavailable"},
//       "never_answer": false
//     }
//   }
#include <optional>
#include <string>
#include <vector>

namespace services {

// A failure the consent SDK is told to answer with.
struct ConsentErrorSetting {
    int code = 0;
    std::string message;
};

// How the consent SDK behaves. By default the device is outside the regions that ask
// for consent: the information update answers "not required" and no form is shown.
struct ConsentSettings {
    // Where the device is: "eea" (consent needed), "regulated_us_state" (no consent
    // form, but the privacy options must be offered) or "other".
    std::string geography = "other";
    // Overrides whether consent is needed, whatever the geography says.
    std::optional<bool> required;
    // How long the information update and the form load take.
    int latencyMs = 250;
    // The information update fails with this error.
    std::optional<ConsentErrorSetting> updateError;
    // Loading the consent form fails with this error.
    std::optional<ConsentErrorSetting> formError;
    // The information update never answers (a network that hangs).
    bool neverAnswer = false;
};

struct ServicesConfig {
    static constexpr const char* kFileName = "services.json";

    std::string dependencyStatus = "available";
    std::vector<std::string> installedPackages;
    bool installationsAvailable = true;
    std::string launchIntentExtras;
    ConsentSettings consent;

    // Reads services.json of the given data folder.
    static ServicesConfig Load(const std::string& dataDir);
    // Reads services.json of the engine's persistent data folder.
    static ServicesConfig LoadCurrent();
};

}  // namespace services
