/*
 * Advances a test world frame by frame against the engine's real-time clock, reaches the SDK's
 * test advert by its object names, and puts the process-wide advert, consent and analytics state
 * back to a known start. A test calls ResetAdServices before it wakes an ad manager and
 * StopAdServices once its world has gone; both share ResetState. Events waits for the services to
 * go idle before it opens the event database.
 */
#include "tests/game/ads/AdsTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ads/AdMob_Manager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/native/QuartoCore.h"
#include "services/ads/ConsentInformation.h"
#include "services/ads/MediationConsent.h"
#include "services/ads/MobileAds.h"
#include "services/ads/TestAdPage.h"
#include "services/appservices/AppServices.h"
#include "services/native/AndroidSecureSettings.h"
#include "services/native/NativeRuntime.h"
#include "services/native/QuartoNativeLibrary.h"
#include "services/native/ScreenMessages.h"
#include "tests/game/consent/ConsentSdkTesting.h"

namespace ads_testing {

namespace ads = services::ads;

// The loop ends a microsecond early, so a clock that reads 2.9999999 against an end of 3 does not
// cost an extra frame.
void RunRealSeconds(engine::World& world, double seconds) {
    double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (engine::Time::realtimeSinceStartupAsDouble() < end - 1e-6) world.Frame();
}

// The condition is tested before the clock, so one that already holds returns true without a
// frame, and one met by the last frame still counts although the time is up.
bool RunUntil(engine::World& world, const std::function<bool()>& done, double seconds) {
    double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (!done()) {
        if (engine::Time::realtimeSinceStartupAsDouble() >= end) return false;
        world.Frame();
    }
    return true;
}

engine::GameObject* TestAdPage() {
    return engine::GameObject::Find(ads::TestAdPage::kObjectName);
}

bool CloseTestAd() {
    engine::GameObject* close = engine::GameObject::Find(ads::TestAdPage::kCloseButtonName);
    if (!close) return false;
    close->GetComponent<engine::ui::Button>()->onClick.Invoke();
    return true;
}

namespace {
// The development flag and the platform are set after the manager's own reset, which could
// otherwise overwrite them.
void ResetState() {
    services::NativeRuntime::Reset();
    services::QuartoNativeLibrary::Register();
    services::AndroidSecureSettings::Register();
    services::ScreenMessages::Reset();
    QuartoCore::ResetClassState();
    AdMob_Manager::ResetClassState();
    AdMob_Manager::isDevelopmentBuild = true;
    AdMob_Manager::platform = AdMob_Manager::RuntimePlatform::Desktop;
    FirebaseManager::ResetClassState();
    consent_testing::ResetConsentSdk();
    ads::ConsentInformation::Reset();
    ads::MediationConsent::Reset();
}
}  // namespace

void ResetAdServices(const std::string& dataDir) {
    ResetState();
    services::AppServices::Start(dataDir);
}

// The services that can queue answers stop first, then the queue is drained, and the state is
// reset last because a drained answer may still change it.
void StopAdServices() {
    ads::MobileAds::Reset();
    services::AppServices::Stop();
    engine::MainThread::Drain();  // answers of this test must not reach the next one
    ResetState();
}

std::vector<testing_support::EventRow> Events(const std::string& dataDir, const std::string& name) {
    services::AppServices::WaitIdle();
    std::vector<testing_support::EventRow> out;
    for (auto& row : testing_support::RowsOfKind(
             testing_support::ReadEventRows(dataDir + "/events.db"), "event"))
        if (row.name == name) out.push_back(row);
    return out;
}

}  // namespace ads_testing
