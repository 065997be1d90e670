/*
 * Gives the app a static front to ConsentRuntime: reads go straight to its current state, while
 * Update queues its answer for after the latency.
 */
#include "services/consent/ConsentInformation.h"

#include <memory>

#include "services/consent/ConsentRuntime.h"

namespace services::consent {

void ConsentInformation::Update(ConsentRequestParameters request,
                                std::function<void(MaybeError)> onConsentInfoUpdated) {
    ConsentRuntime& sdk = ConsentRuntime::Get();
    const ConsentSettings& settings = sdk.Settings();
    if (settings.neverAnswer) return;  // the request hangs: no answer, ever
    auto error = std::make_shared<MaybeError>();
    // Copied when the call is made. With an error ApplyUpdate is skipped, so the status stays as
    // it was and forms still fail to load unless an earlier update succeeded.
    if (settings.updateError)
        *error = FormError{settings.updateError->code, settings.updateError->message};
    sdk.Schedule(
        sdk.LatencySeconds(),
        [error, request = std::move(request)] {
            if (!*error) ConsentRuntime::Get().ApplyUpdate(request);
        },
        [error, callback = std::move(onConsentInfoUpdated)] {
            if (callback) callback(*error);
        });
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    return ConsentRuntime::Get().Status();
}

bool ConsentInformation::CanRequestAds() {
    // Obtained means the user has answered, so this is true even if every purpose was refused.
    auto status = ConsentRuntime::Get().Status();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

PrivacyOptionsRequirementStatus ConsentInformation::GetPrivacyOptionsRequirementStatus() {
    return ConsentRuntime::Get().PrivacyOptions();
}

void ConsentInformation::Reset() {
    ConsentRuntime::Get().ResetConsent();
}

}  // namespace services::consent
