#pragma once
// The consent SDK's state for this device and the update that refreshes it.
// Update answers on the SDK's thread after the configured latency (or with the
// configured error, or never); until the first answer of a run the status is
// what an earlier run stored (obtained) or unknown.
#include <functional>

#include "services/consent/ConsentTypes.h"

namespace services::consent {

class ConsentInformation {
public:
    static void Update(ConsentRequestParameters request,
                       std::function<void(MaybeError)> onConsentInfoUpdated);
    static ConsentStatus GetConsentStatus();
    // Adverts may be requested once consent is obtained or not needed here.
    static bool CanRequestAds();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    // Forgets the stored answer; the next update asks again where consent is needed.
    static void Reset();
};

}  // namespace services::consent
