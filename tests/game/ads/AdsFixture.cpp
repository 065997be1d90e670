/*
 * Prepares the ad services for each test, builds an ad manager with chosen ids and runs it until
 * it is ready. SetUp starts the world first, because the services are reset with its data
 * directory. CreateManager keeps the new manager in a member that StartAds uses, so it has to be
 * called before StartAds. Time, events and the test advert page are handled by passing the
 * fixture's own world or data directory to the shared ad helpers where they need it.
 */
#include "tests/game/ads/AdsFixture.h"

#include <cstdio>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/analytics/FirebaseManager.h"
#include "services/ads/ConsentInformation.h"
#include "services/ads/MobileAds.h"
#include "services/appservices/AppServices.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace ads = services::ads;

void AdsFixture::SetUp() {
    TestWorld::SetUp();
    ads_testing::ResetAdServices(dataDir().path());
    // Unless a test says otherwise, this device needs no consent form.
    ads::ConsentInformation::Update(ads::ConsentStatus::NotRequired, std::nullopt);
}

// The reverse of SetUp: the world, with the managers in it, goes first, while the ad services are
// still running.
void AdsFixture::TearDown() {
    TestWorld::TearDown();
    ads_testing::StopAdServices();
}

// Pads the number to ten digits, so Unit(7) ends in "/0000000007". Equal numbers give equal ids.
std::string AdsFixture::Unit(int n) {
    char id[64];
    std::snprintf(id, sizeof id, "ca-app-pub-1111111111111111/%010d", n);
    return id;
}

// The outer list has one entry per slot, the inner one that slot's ids. Slots({{Unit(8)},
// {Unit(9)}}) makes two slots with one id each.
std::vector<AdFloorIDs> AdsFixture::Slots(std::vector<std::vector<std::string>> floors) {
    std::vector<AdFloorIDs> slots;
    for (auto& f : floors) slots.push_back({std::move(f)});
    return slots;
}

// Fills the Android record before calling configure, so configure can change it or add other
// platforms. An earlier manager is not destroyed here; tests that make several do that themselves.
AdMob_Manager* AdsFixture::CreateManager(PlatformAdData ids,
                                         std::function<void(AdMob_Manager&)> configure) {
    engine::BuildScope scope;
    ads = engine::GameObject::Create("AdMob")->AddComponent<AdMob_Manager>([&](AdMob_Manager& m) {
        m.platformAdData.AndroidAdData = ids;
        if (configure) configure(m);
    });
    return ads;
}

// Allows 2 seconds for initialisation. A failed ASSERT leaves only this function, so the calling
// test carries on.
void AdsFixture::StartAds() {
    Frame();  // Start builds the slots
    ads->InitializeAdMob();
    ASSERT_TRUE(RunUntil([this] { return ads->isAdMobInitialized; }, 2));
}

void AdsFixture::RunRealSeconds(double seconds) {
    ads_testing::RunRealSeconds(world(), seconds);
}

bool AdsFixture::RunUntil(const std::function<bool()>& done, double seconds) {
    return ads_testing::RunUntil(world(), done, seconds);
}

void AdsFixture::WriteNetwork(const std::string& json) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // It replaces earlier content.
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
    // Stops as soon as Firebase is ready and gives up after 6 rounds, so a start-up that hangs
    // fails the check below instead of looping forever.
    for (int i = 0; i < 6 && !FirebaseManager::IsInitialised(); ++i) {
        services::AppServices::WaitIdle();
        Frame();
    }
    ASSERT_TRUE(FirebaseManager::IsInitialised());
}

std::vector<testing_support::EventRow> AdsFixture::Events(const std::string& name) {
    return ads_testing::Events(dataDir().path(), name);
}

engine::GameObject* AdsFixture::TestAdPage() {
    return ads_testing::TestAdPage();
}

void AdsFixture::CloseTestAd() {
    ASSERT_TRUE(ads_testing::CloseTestAd()) << "no test advert is showing";
}
