/*
 * Keeps one consent status and one personalised-adverts choice for the whole process behind a
 * single mutex. Update replaces both under one lock, and Reset is an Update back to Unknown with
 * no choice. The readers return copies, so a status and a choice read in turn may straddle an
 * Update.
 */
#include "services/ads/ConsentInformation.h"

#include <mutex>

namespace services::ads {
namespace {

struct State {
    std::mutex mutex;
    ConsentStatus status = ConsentStatus::Unknown;
    std::optional<bool> choice;
};

State& Consent() {
    static State state;
    return state;
}

}  // namespace

ConsentStatus ConsentInformation::GetConsentStatus() {
    std::lock_guard lock(Consent().mutex);
    return Consent().status;
}

bool ConsentInformation::CanRequestAds() {
    // GetConsentStatus takes and releases the lock itself; holding it here as well would deadlock,
    // as std::mutex is not recursive.
    ConsentStatus s = GetConsentStatus();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

std::optional<bool> ConsentInformation::PersonalisedAdsChoice() {
    std::lock_guard lock(Consent().mutex);
    return Consent().choice;
}

void ConsentInformation::Update(ConsentStatus status, std::optional<bool> personalisedAdsChoice) {
    std::lock_guard lock(Consent().mutex);
    Consent().status = status;
    Consent().choice = personalisedAdsChoice;
}

void ConsentInformation::Reset() {
    Update(ConsentStatus::Unknown, std::nullopt);
}

const char* ConsentInformation::StatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

}  // namespace services::ads
