#include "tests/game/ads/AdsFixture.h"

#include <cstdio>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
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

namespace ads = services::ads;

void AdsFixture::SetUp() {
    TestWorld::SetUp();
    services::NativeRuntime::Reset();
    services::QuartoNativeLibrary::Register();
    services::AndroidSecureSettings::Register();
    services::ScreenMessages::Reset();
    QuartoCore::ResetClassState();
    AdMob_Manager::ResetClassState();
    FirebaseManager::ResetClassState();
    // Unless a test says otherwise, this device needs no consent form.
    ads::ConsentInformation::Update(ads::ConsentStatus::NotRequired, std::nullopt);
    ads::MediationConsent::Reset();
}

void AdsFixture::TearDown() {
    TestWorld::TearDown();
    ads::MobileAds::Reset();
    services::AppServices::Shutdown();
    engine::MainThread::Drain();  // answers of this test must not reach the next one
    AdMob_Manager::ResetClassState();
    FirebaseManager::ResetClassState();
    ads::ConsentInformation::Reset();
    ads::MediationConsent::Reset();
    AdMob_Manager::isDevelopmentBuild = true;
    AdMob_Manager::platform = AdMob_Manager::RuntimePlatform::Desktop;
}

std::string AdsFixture::Unit(int n) {
    char id[64];
    std::snprintf(id, sizeof id, "ca-app-pub-1111111111111111/%010d", n);
    return id;
}

std::vector<AdFloorIDs> AdsFixture::Slots(std::vector<std::vector<std::string>> floors) {
    std::vector<AdFloorIDs> slots;
    for (auto& f : floors) slots.push_back({std::move(f)});
    return slots;
}

AdMob_Manager* AdsFixture::CreateManager(PlatformAdData ids,
                                         std::function<void(AdMob_Manager&)> configure) {
    engine::BuildScope scope;
    ads = engine::GameObject::Create("AdMob")->AddComponent<AdMob_Manager>(
        [&](AdMob_Manager& m) {
            m.platformAdData.AndroidAdData = ids;
            if (configure) configure(m);
        });
    return ads;
}

void AdsFixture::StartAds() {
    Frame();  // Start builds the slots
    ads->InitializeAdMob();
    ASSERT_TRUE(RunUntil([this] { return ads->isAdMobInitialized; }, 2));
}

void AdsFixture::RunRealSeconds(double seconds) {
    double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (engine::Time::realtimeSinceStartupAsDouble() < end - 1e-6) Frame();
}

bool AdsFixture::RunUntil(const std::function<bool()>& done, double seconds) {
    double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (!done()) {
        if (engine::Time::realtimeSinceStartupAsDouble() >= end) return false;
        Frame();
    }
    return true;
}

void AdsFixture::WriteNetwork(const std::string& json) {
    std::ofstream(dataDir().file(ads::AdNetworkConfig::kFileName)) << json;
}

std::vector<ads::AdLoadRecord> AdsFixture::Loads(const std::string& format) const {
    std::vector<ads::AdLoadRecord> out;
    for (auto& r : ads::MobileAds::LoadRecords())
        if (r.format == format) out.push_back(r);
    return out;
}

void AdsFixture::StartAnalytics() {
    engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    for (int i = 0; i < 6 && !FirebaseManager::IsInitialised(); ++i) {
        services::AppServices::WaitIdle();
        Frame();
    }
    ASSERT_TRUE(FirebaseManager::IsInitialised());
}

std::vector<testing_support::EventRow> AdsFixture::Events(const std::string& name) {
    services::AppServices::WaitIdle();
    std::vector<testing_support::EventRow> out;
    for (auto& row : testing_support::RowsOfKind(
             testing_support::ReadEventRows(dataDir().file("events.db")), "event"))
        if (row.name == name) out.push_back(row);
    return out;
}

engine::GameObject* AdsFixture::TestAdPage() {
    return engine::GameObject::Find(ads::TestAdPage::kObjectName);
}

void AdsFixture::CloseTestAd() {
    engine::GameObject* close = engine::GameObject::Find(ads::TestAdPage::kCloseButtonName);
    ASSERT_NE(close, nullptr) << "no test advert is showing";
    close->GetComponent<engine::ui::Button>()->onClick.Invoke();
}
