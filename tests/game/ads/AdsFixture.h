#pragma once
// A headless world with the ads SDK stand-in, the native library, the real
// settings store and (on demand) the analytics services, and an ad manager
// built with the floors a test names.
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdMob_Manager.h"
#include "services/ads/MobileAdsRuntime.h"
#include "tests/services/EventRows.h"
#include "tests/support/TestWorld.h"

class AdsFixture : public testing_support::TestWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // An ad unit id of the test network: "ca-app-pub-1111111111111111/" and n in 10 digits.
    static std::string Unit(int n);
    // One slot per list; each list the slot's floors.
    static std::vector<AdFloorIDs> Slots(std::vector<std::vector<std::string>> floors);

    // A manager with these ids on the desktop's (Android) record; `configure` runs before it
    // wakes, as a scene builder's values do.
    AdMob_Manager* CreateManager(PlatformAdData ids,
                                 std::function<void(AdMob_Manager&)> configure = {});
    // Starts the SDK as the consent flow's end does and runs until the manager is ready.
    void StartAds();
    // Frames (of the fixed frame time) until this many real seconds have passed.
    void RunRealSeconds(double seconds);
    // Frames until `done` holds or `seconds` of real time have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5);

    // ad_network.json of the data folder.
    void WriteNetwork(const std::string& json);
    // The loads the network saw, of one format ("interstitial", "banner", ...).
    std::vector<services::ads::AdLoadRecord> Loads(const std::string& format) const;

    // The analytics services, ready before the manager sends anything.
    void StartAnalytics();
    // The analytics events named `name` in the event store.
    std::vector<testing_support::EventRow> Events(const std::string& name);

    // The SDK's full-screen page and its close button, if one is up.
    static engine::GameObject* TestAdPage();
    void CloseTestAd();

    AdMob_Manager* ads = nullptr;
};
