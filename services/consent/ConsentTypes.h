#pragma once
// The values the consent SDK speaks in: the consent status, whether the
// privacy options must be offered, the request for an information update and
// the errors its callbacks carry.
#include <optional>
#include <string>
#include <vector>

namespace services::consent {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

// Where a test device pretends to be; Disabled uses where it is.
enum class DebugGeography { Disabled, EEA, NotEEA, RegulatedUSState, Other };

// What a failed callback carries. The codes are the SDK's.
struct FormError {
    static constexpr int kInternalError = 1;
    static constexpr int kInternetError = 2;
    static constexpr int kInvalidOperation = 3;
    static constexpr int kTimeOut = 4;

    int errorCode = 0;
    std::string message;
};
// A callback's error: none on success.
using MaybeError = std::optional<FormError>;

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    // Devices that may use the debug geography; this desktop is "SIMULATOR".
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    // Treat the user as under the age of consent: the form asks for nothing personalised.
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

const char* ConsentStatusName(ConsentStatus status);

}  // namespace services::consent
