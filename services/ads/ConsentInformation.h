#pragma once
// The consent state the SDK keeps for this device: whether consent is needed
// here and whether the user has answered the consent form, what they chose,
// and so whether adverts may be requested. The consent form writes it; the
// SDK starts every run at Unknown with no choice.
#include <optional>

namespace services::ads {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentInformation {
public:
    static ConsentStatus GetConsentStatus();
    // Adverts may be requested once consent is obtained or not needed.
    static bool CanRequestAds();
    // What the user chose for personalised adverts in the form; none without an answer.
    static std::optional<bool> PersonalisedAdsChoice();

    // The consent form's answer (or the update saying no form is needed).
    static void Update(ConsentStatus status, std::optional<bool> personalisedAdsChoice);
    static void Reset();

    static const char* StatusName(ConsentStatus status);
};

}  // namespace services::ads
