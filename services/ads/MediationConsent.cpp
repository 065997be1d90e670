/*
 * Remembers the latest value given to each adapter's consent setter in one global state guarded by
 * one mutex. Current copies that state under the lock, so the four values come from a single
 * moment, and Reset empties them.
 */
#include "services/ads/MediationConsent.h"

#include <mutex>

#include "engine/core/Log.h"

namespace services::ads {
namespace {

std::mutex g_mutex;
MediationConsentState g_state;

}  // namespace

void Chartboost::AddDataUseConsent(ChartboostGdprConsent consent) {
    std::lock_guard lock(g_mutex);
    g_state.chartboostGdpr = consent;
}

void Chartboost::AddDataUseConsent(ChartboostCcpaConsent consent) {
    std::lock_guard lock(g_mutex);
    g_state.chartboostCcpa = consent;
}

void Mintegral::SetConsentStatus(bool consent) {
    std::lock_guard lock(g_mutex);
    g_state.mintegralConsent = consent;
}

void VideoNetwork::SetMetaData(const std::string& key, bool value) {
    // Tested before locking, so an unknown key logs a warning and leaves the stored consent as it
    // was.
    if (key != "gdpr.consent") {
        engine::Debug::LogWarning("Video network: unknown metadata key " + key + " ignored");
        return;
    }
    std::lock_guard lock(g_mutex);
    g_state.videoNetworkGdprConsent = value;
}

MediationConsentState MediationConsent::Current() {
    std::lock_guard lock(g_mutex);
    return g_state;
}

void MediationConsent::Reset() {
    std::lock_guard lock(g_mutex);
    g_state = {};
}

}  // namespace services::ads
