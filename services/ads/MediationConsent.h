#pragma once
// The consent setters of the three mediation adapters (Chartboost, Mintegral
// and the video-ad network) and what each was last told, which the adapters
// attach to their requests.
#include <optional>
#include <string>

namespace services::ads {

// Chartboost's data-use consents: one GDPR and one CCPA value, each kept until replaced.
enum class ChartboostGdprConsent { Behavioral, NonBehavioral };
enum class ChartboostCcpaConsent { OptInSale, OptOutSale };

class Chartboost {
public:
    static void AddDataUseConsent(ChartboostGdprConsent consent);
    static void AddDataUseConsent(ChartboostCcpaConsent consent);
};

class Mintegral {
public:
    static void SetConsentStatus(bool consent);
};

// The video-ad network's consent metadata: a key ("gdpr.consent") and a value.
class VideoNetwork {
public:
    static void SetMetaData(const std::string& key, bool value);
};

// What the adapters hold now; empty until told.
struct MediationConsentState {
    std::optional<ChartboostGdprConsent> chartboostGdpr;
    std::optional<ChartboostCcpaConsent> chartboostCcpa;
    std::optional<bool> mintegralConsent;
    std::optional<bool> videoNetworkGdprConsent;
};

class MediationConsent {
public:
    static MediationConsentState Current();
    static void Reset();
};

}  // namespace services::ads
