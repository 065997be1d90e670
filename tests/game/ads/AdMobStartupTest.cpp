// The ad manager's start-up and shared pieces: test mode, initialisation with
// the adapters' wait, the test device id, the consent signals, the ids per
// platform, unit conversions and the ad inspector.
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/util/Md5.h"
#include "game/consent/CrossPlatformManager.h"
#include "services/ads/AdInspectorPage.h"
#include "services/ads/ConsentInformation.h"
#include "services/ads/MediationConsent.h"
#include "services/ads/MobileAds.h"
#include "services/native/DisplayInfo.h"
#include "services/native/NativeRuntime.h"
#include "services/native/QuartoNativeLibrary.h"
#include "services/native/ScreenMessages.h"
#include "services/native/SystemFacts.h"
#include "tests/game/ads/AdsFixture.h"

namespace ads = services::ads;

namespace {

// Shared ground for the tests below. They build managers from AllKinds, and some install a display
// provider, which TearDown takes away again so that a faked density cannot reach the next test.
class AdMobStartupTest : public AdsFixture {
protected:
    // Gives each advert kind a single slot holding a single unit id. The numbers 1 to 4 differ, so
    // no two kinds share an id, and index 0 is the only valid slot of each kind.
    PlatformAdData AllKinds() {
        PlatformAdData ids;
        ids.interstitialFloorData = Slots({{Unit(1)}});
        ids.bannerFloorData = Slots({{Unit(2)}});
        ids.rewardFloorData = Slots({{Unit(3)}});
        ids.rewardedInterstitialFloorData = Slots({{Unit(4)}});
        return ids;
    }
    void TearDown() override {
        // The provider is static state that outlives the test object, and one test installs a
        // lambda that refers to its own loop variable. It has to go before another test can ask
        // for display facts.
        services::DisplayInfo::SetProvider(nullptr);
        AdsFixture::TearDown();
    }
};

TEST_F(AdMobStartupTest, ADisabledManagerOnlySaysSo) {
    StartAnalytics();
    CreateManager(AllKinds(), [](AdMob_Manager& m) { m.enableAdMob = false; });
    // One frame lets the manager's Start run. InitializeAdMob is then called directly, because
    // StartAds would fail the test when the manager never becomes initialised.
    Frame();
    engine::LogCapture log;
    ads->InitializeAdMob();
    RunRealSeconds(2);
    std::vector<std::string> adLines;
    // Keeps lines that mention AdMob anywhere and lines that begin with "Ads SDK"; rfind with
    // position 0 can match only at the start. Unrelated engine output is dropped, so the exact
    // comparison below means one advert line and no second one.
    for (auto& t : log.texts())
        if (t.find("AdMob") != std::string::npos || t.rfind("Ads SDK", 0) == 0)
            adLines.push_back(t);
    EXPECT_EQ(adLines,
              std::vector<std::string>{"AdMob is not enabled, no adverts will be triggered!"});
    EXPECT_FALSE(ads->hasAdMobInitializeBeenCalled);
    EXPECT_FALSE(ads->isAdMobInitialized);
    EXPECT_TRUE(ads::MobileAds::LoadRecords().empty());
    EXPECT_TRUE(Events("admob_ttl").empty());
}

TEST_F(AdMobStartupTest, StartingSendsBothTimesThenPreloadsEveryKindHidden) {
    StartAnalytics();
    CreateManager(AllKinds());
    int ready = 0;
    // Subscribed before StartAds, since the event fires during start-up. Counting calls, not just
    // noting one, catches an event that is raised twice.
    AdMob_Manager::OnAdMobReady.Subscribe([&] { ++ready; });
    StartAds();
    RunRealSeconds(1);
    auto ttl = Events("admob_ttl");
    // Stops the test here if fewer than two events arrived, because the next lines index the first
    // two. Their order matters: the partial time comes before the full one.
    ASSERT_GE(ttl.size(), 2u);
    EXPECT_NE(ttl[0].parameters.find("\"init_partial\":"), std::string::npos);
    EXPECT_NE(ttl[1].parameters.find("\"init_full\":"), std::string::npos);
    EXPECT_EQ(ready, 1);
    std::vector<std::string> formats;
    for (auto& r : ads::MobileAds::LoadRecords()) formats.push_back(r.format);
    // Compares the whole list, so it checks the order of the preloads and also that each kind is
    // loaded exactly once.
    EXPECT_EQ(formats, (std::vector<std::string>{"rewarded", "rewarded_interstitial", "banner",
                                                 "interstitial"}));
    EXPECT_TRUE(ads->bannerIsReady[0]);
    EXPECT_FALSE(ads->bannerIsVisible[0]) << "the banner preload stays hidden";
    EXPECT_EQ(TestAdPage(), nullptr);
    ads::RequestConfiguration config = ads::MobileAds::GetRequestConfiguration();
    EXPECT_TRUE(config.testDeviceIds.empty());
    EXPECT_EQ(config.childDirected, ads::TagForChildDirectedTreatment::False);
    EXPECT_EQ(config.underAgeOfConsent, ads::TagForUnderAgeOfConsent::False);
}

// Each adapter gets up to 5 frames; one that never becomes ready is named, and the manager is
// ready one frame after the last adapter's wait.
TEST_F(AdMobStartupTest, TheAdapterWaitNamesAnAdapterThatNeverBecomesReady) {
    // Written before the ads start, so the adapters' behaviour is in place for the wait. Going by
    // the lines expected below, 40 makes chartboost ready after 2 frames, -1 keeps mintegral from
    // ever being ready, and videonetwork, which is not listed, is ready after 0 frames.
    WriteNetwork(R"({"adapters": {"chartboost": 40, "mintegral": -1}})");
    CreateManager(AllKinds(), [](AdMob_Manager& m) { m.debugLogging = true; });
    std::uint64_t errorFrame = 0, readyFrame = 0;
    // Remembers the frame of the latest error line. A later error overwrites an earlier one, so
    // the frame check at the end relies on the "never became ready" line being the last error of
    // the start-up.
    int listener = engine::Debug::AddListener([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) errorFrame = engine::Time::frameCount();
    });
    AdMob_Manager::OnAdMobReady.Subscribe([&] { readyFrame = engine::Time::frameCount(); });
    engine::LogCapture log;
    StartAds();
    // StartAds returns once the manager is initialised, so the wait is over by now. The listener
    // writes to a local variable and must not stay registered after the test ends.
    engine::Debug::RemoveListener(listener);
    EXPECT_TRUE(
        log.contains("AdMob Debug - Waited 2 frames until "
                     "com.google.ads.mediation.chartboost.ChartboostMediationAdapter was "
                     "ready!"));
    EXPECT_TRUE(
        log.contains("Waited 5 frames but "
                     "com.google.ads.mediation.mintegral.MintegralMediationAdapter never "
                     "became ready.."));
    EXPECT_TRUE(
        log.contains("AdMob Debug - Waited 0 frames until "
                     "com.google.ads.mediation.videonetwork.VideoNetworkMediationAdapter "
                     "was ready!"));
    // An exact match: a manager that reported ready in the same frame as the error, or two frames
    // after it, would fail.
    EXPECT_EQ(readyFrame, errorFrame + 1);
}

TEST_F(AdMobStartupTest, TheTestDeviceIdIsTheDigestOfTheDeviceIdOrEmpty) {
    CreateManager(AllKinds());
    std::string id = ads->GetTestDeviceId();
    // regex_match must cover the whole string, so this demands exactly 32 upper-case hex digits,
    // the length of an MD5 digest.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{32}"))) << id;
    // The device id depends on the package name passed in, so this string has to agree with the
    // one the manager uses or the digests will differ.
    std::string deviceId = services::SystemFacts::AppScopedDeviceId("com.quarto.citydrive");
    EXPECT_EQ(id, engine::Md5::HexUpper(deviceId));
    // On the Amazon Appstore the test device is known by its advertising id.
    auto* store = engine::GameObject::Create("Platform")->AddComponent<CrossPlatformManager>();
    // The same manager is asked again after the store changes, so the id has to be worked out at
    // the time of the call and not kept from the first one.
    store->targetAndroidStore = AndroidStore::AmazonAppStore;
    std::string amazon = ads->GetTestDeviceId();
    EXPECT_TRUE(std::regex_match(amazon, std::regex("[0-9A-F]{32}"))) << amazon;
    EXPECT_NE(amazon, id);
    // With the Amazon store component gone, the last part goes back to the id taken from the
    // secure settings, which is the path that has to fail.
    engine::DestroyImmediate(&store->gameObject());

    // A runtime without the platform's secure settings.
    services::NativeRuntime::Reset();
    // After the reset only the Quarto library is registered again, so looking up
    // android.provider.Settings$Secure fails. The manager has to answer with an empty id and a log
    // line.
    services::QuartoNativeLibrary::Register();
    engine::LogCapture log;
    EXPECT_EQ(ads->GetTestDeviceId(), "");
    EXPECT_TRUE(
        log.contains("Failed to get admob device test id: "
                     "android.provider.Settings$Secure is not available"));
}

TEST_F(AdMobStartupTest, TestModeComesFromTheStoreOrTheDeviceNameOnlyInDevelopmentBuilds) {
    std::string deviceName = services::SystemFacts::DeviceName();
    // An empty name would spoil the table: the two-character fragment would also be empty and
    // could not be told from the case with no fragment.
    ASSERT_FALSE(deviceName.empty());
    // The fragment matches as a part of the device name. The first two characters match; the name
    // with a suffix is longer than the name itself, so it cannot. An empty fragment, though
    // contained in any string, must not count as a match. Outside development builds neither the
    // key nor the full name turns test mode on.
    struct Case {
        bool development;
        bool storeKey;
        std::string fragment;
        bool testMode;
    } cases[] = {
        {true, true, "", true},
        {true, false, deviceName.substr(0, 2), true},
        {true, false, deviceName + "-not-this-one", false},
        {true, false, "", false},
        {false, true, "", false},
        {false, false, deviceName, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "development " << c.development << ", key "
                                          << c.storeKey << ", fragment '" << c.fragment << "'");
        // Reset first, then set the flag, so that the reset cannot undo the value this case needs.
        AdMob_Manager::ResetClassState();
        AdMob_Manager::isDevelopmentBuild = c.development;
        // Both branches are needed because the preferences last from one case to the next: the key
        // set by the first case would otherwise turn test mode on in the fourth, which expects it
        // off. This comes before CreateManager, since the result is read straight after it without
        // a frame.
        if (c.storeKey)
            engine::PlayerPrefs::SetInt(AdMob_Manager::kTestModeKey, 1);
        else
            engine::PlayerPrefs::DeleteKey(AdMob_Manager::kTestModeKey);
        CreateManager(AllKinds(),
                      [&](AdMob_Manager& m) { m.testerDeviceNameFragment = c.fragment; });
        EXPECT_EQ(ads->enableTestMode, c.testMode);
        EXPECT_EQ(ads->debugLogging, c.testMode);
        engine::DestroyImmediate(&ads->gameObject());
    }
}

TEST_F(AdMobStartupTest, TestModeRegistersThisDeviceForTestAdverts) {
    CreateManager(AllKinds(), [](AdMob_Manager& m) { m.enableTestMode = true; });
    StartAds();
    // The order counts in this comparison: the simulator entry comes first, then this device's
    // digest. Without test mode the list is empty, as the start-up test checks.
    EXPECT_EQ(ads::MobileAds::GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", ads->GetTestDeviceId()}));
}

// What each mediation network is told, from the consent status and the player's answer.
TEST_F(AdMobStartupTest, TheConsentSignalsFollowWhatThePlayerChose) {
    using Gdpr = ads::ChartboostGdprConsent;
    using Ccpa = ads::ChartboostCcpaConsent;
    // An empty choice means the player gave no answer. NotRequired grants consent without one,
    // while Obtained without one is treated as a refusal. The CCPA signal follows the answer
    // alone, so it stays unset wherever there is none, even when consent is granted.
    struct Case {
        ads::ConsentStatus status;
        std::optional<bool> choice;
        bool granted;
        std::optional<Ccpa> ccpa;
    } cases[] = {
        {ads::ConsentStatus::Unknown, std::nullopt, false, std::nullopt},
        {ads::ConsentStatus::Required, std::nullopt, false, std::nullopt},
        {ads::ConsentStatus::NotRequired, std::nullopt, true, std::nullopt},
        {ads::ConsentStatus::Obtained, true, true, Ccpa::OptInSale},
        {ads::ConsentStatus::Obtained, false, false, Ccpa::OptOutSale},
        {ads::ConsentStatus::Obtained, std::nullopt, false, std::nullopt},
    };
    CreateManager(AllKinds(), [](AdMob_Manager& m) { m.debugLogging = true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(ads::ConsentInformation::StatusName(c.status));
        // Clears what the previous case sent. Otherwise the opt-out from the fifth case could
        // linger and hide whether the sixth really leaves the CCPA signal unset.
        ads::MediationConsent::Reset();
        ads::ConsentInformation::Update(c.status, c.choice);
        engine::LogCapture log;
        // Building a request is the step that passes the signals on, so the request itself is not
        // needed here.
        ads->GenerateAdRequest();
        EXPECT_TRUE(log.contains(std::string("Consent status: ") +
                                 ads::ConsentInformation::StatusName(c.status)));
        EXPECT_EQ(ads->IsPersonalisationGranted(), c.granted);
        ads::MediationConsentState sent = ads::MediationConsent::Current();
        EXPECT_EQ(sent.chartboostGdpr, c.granted ? Gdpr::Behavioral : Gdpr::NonBehavioral);
        EXPECT_EQ(sent.chartboostCcpa, c.ccpa);
        EXPECT_EQ(sent.mintegralConsent, c.granted);
        EXPECT_EQ(sent.videoNetworkGdprConsent, c.granted);
    }
}

// Interstitial slots tell the records apart: Google Play 1, other Android stores 3, iPhone 2.
TEST_F(AdMobStartupTest, EachPlatformAndStoreTakesItsOwnIds) {
    using Platform = AdMob_Manager::RuntimePlatform;
    // The desktop row names the Amazon store on purpose: it still expects 1 slot, so the store
    // choice matters on Android only.
    struct Case {
        Platform platform;
        AndroidStore store;
        int slots;
    } cases[] = {
        {Platform::Desktop, AndroidStore::AmazonAppStore, 1},
        {Platform::Android, AndroidStore::GooglePlay, 1},
        {Platform::Android, AndroidStore::AmazonAppStore, 3},
        {Platform::IPhone, AndroidStore::GooglePlay, 2},
    };
    // Runs after CreateManager has put AllKinds in the Android record, and fills the other two.
    // With 1, 3 and 2 interstitial slots, the count alone shows which record was taken.
    auto configure = [&](AdMob_Manager& m) {
        m.platformAdData.ThirdPartyAndroidAdData.interstitialFloorData =
            Slots({{Unit(5)}, {Unit(6)}, {Unit(7)}});
        m.platformAdData.IosAdData.interstitialFloorData = Slots({{Unit(8)}, {Unit(9)}});
    };
    // One store component serves all the cases; only its field changes. The managers are made and
    // destroyed inside the loop.
    auto* store = engine::GameObject::Create("Platform")->AddComponent<CrossPlatformManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        AdMob_Manager::platform = c.platform;
        store->targetAndroidStore = c.store;
        CreateManager(AllKinds(), configure);
        Frame();
        EXPECT_EQ(ads->totalIntSlots, c.slots);
        engine::DestroyImmediate(&ads->gameObject());
    }
}

TEST_F(AdMobStartupTest, AnUnknownPlatformHasNoSlotsAndLoadsNothing) {
    AdMob_Manager::platform = AdMob_Manager::RuntimePlatform::Other;
    // Capturing starts before the manager exists, so the message is caught whether it is logged
    // during creation or in the first frame.
    engine::LogCapture log;
    CreateManager(AllKinds());
    Frame();
    EXPECT_TRUE(log.contains("Unknown runtime platform! We don't know which admob ids to use!"));
    // The ids passed in are not empty, so a total of 0 comes from the unknown platform and not
    // from missing data.
    EXPECT_EQ(ads->totalIntSlots + ads->totalBannerSlots + ads->totalRewardSlots +
                  ads->totalRewardedIntSlots,
              0);
    ads->InitializeAdMob();
    RunRealSeconds(1);
    // Index 0 is already out of range here, since no kind has a slot. These calls must return
    // quietly and leave the load records empty.
    ads->ShowInterstitialAd(true, 0);
    ads->ShowRewardAd(0);
    ads->LoadBannerAd(AdSize::Banner, AdPosition::Top, true, 0);
    RunRealSeconds(1);
    EXPECT_TRUE(ads::MobileAds::LoadRecords().empty());
}

TEST_F(AdMobStartupTest, ErrorCodesHaveTheirNames) {
    // Codes without a name of their own, such as 4 and -7, become the common prefix followed by
    // the number, sign included.
    std::pair<int, const char*> names[] = {
        {0, "ERROR_CODE_INTERNAL_ERROR"},
        {1, "ERROR_CODE_INVALID_REQUEST"},
        {2, "ERROR_CODE_NETWORK_ERROR"},
        {3, "ERROR_CODE_NO_FILL"},
        {4, "ERROR_CODE_4"},
        {8, "ERROR_CODE_APP_ID_MISSING"},
        {9, "ERROR_CODE_MEDIATION_NO_FILL"},
        {10, "ERROR_CODE_REQUEST_ID_MISMATCH"},
        {11, "ERROR_CODE_INVALID_AD_STRING"},
        {-7, "ERROR_CODE_-7"},
    };
    for (auto [code, name] : names) EXPECT_EQ(AdMob_Manager::GetErrorCodeString(code), name);
}

TEST_F(AdMobStartupTest, PixelsAndDensityIndependentPixelsConvertByTheScreenDensity) {
    // A density of zero or below is unusable, as the conversion divides by it, so 160 takes its
    // place and an error is logged. At 160 one pixel equals one density-independent pixel.
    struct Case {
        int density;
        float scrDPI;
        bool error;
    } cases[] = {{320, 320, false}, {0, 160, true}, {-5, 160, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.density);
        AdMob_Manager::ResetClassState();
        // The lambda refers to the current case, so it is replaced on each pass before a new
        // manager reads the density.
        services::DisplayInfo::SetProvider([&] {
            services::DisplayFacts f;
            f.densityDpi = c.density;
            return f;
        });
        engine::LogCapture log;
        CreateManager(AllKinds());
        Frame();
        EXPECT_EQ(ads->scrDPI, c.scrDPI);
        EXPECT_EQ(log.contains("DPI checks failed! Falling back to default!"), c.error);
        // At 320 this gives 100 * 160 / 320 = 50; with the fallback of 160 it stays 100. The next
        // check converts back and must land on 100 again.
        EXPECT_FLOAT_EQ(ads->PxToDp(100), 100 * 160 / c.scrDPI);
        EXPECT_FLOAT_EQ(ads->DpToPx(ads->PxToDp(100)), 100);
        engine::DestroyImmediate(&ads->gameObject());
    }
}

TEST_F(AdMobStartupTest, ThePointFactorMeasuresAStandardBanner) {
    services::DisplayInfo::SetProvider([] {
        services::DisplayFacts f;
        f.densityDpi = 320;  // 2 pixels a point
        return f;
    });
    CreateManager(AllKinds());
    Frame();
    // The factor is points per pixel: at 2 pixels a point it is 0.5, so 100 pixels make 50 points
    // and 50 points make 100 pixels.
    EXPECT_FLOAT_EQ(ads->GetPixelToPointFactor(), 0.5f);
    EXPECT_FLOAT_EQ(ads->PxToPt(100), 50);
    EXPECT_FLOAT_EQ(ads->PtToPx(50), 100);
}

TEST_F(AdMobStartupTest, TheAdInspectorFirstTurnsTestModeOnThenOpens) {
    CreateManager(AllKinds());
    Frame();
    ads->OpenAdInspector();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdMob_Manager::kTestModeKey)) << "not before ready";

    StartAds();
    // Ready but not in test mode: this call only stores the key and tells the player to restart.
    // The half second below gives a wrongly opened page time to show up.
    ads->OpenAdInspector();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdMob_Manager::kTestModeKey), 1);
    EXPECT_EQ(services::ScreenMessages::State().toastText,
              "Test mode enabled, restart app to test ads and use ad inspector!");
    EXPECT_TRUE(services::ScreenMessages::State().toastLong);
    RunRealSeconds(0.5);
    EXPECT_FALSE(ads::AdInspectorPage::IsOpen());

    // The next run starts in test mode.
    engine::DestroyImmediate(&ads->gameObject());
    // Together with destroying the old manager, these resets imitate an app restart. The player
    // preferences are left alone, so the stored key is what carries test mode into the new run.
    ads::MobileAds::Reset();
    AdMob_Manager::ResetClassState();
    CreateManager(AllKinds());
    ASSERT_TRUE(ads->enableTestMode);
    StartAds();
    engine::LogCapture log;
    ads->OpenAdInspector();
    RunRealSeconds(0.5);
    EXPECT_TRUE(ads::AdInspectorPage::IsOpen());
    EXPECT_TRUE(log.contains("Ad inspector opened successfully!"));
    // The page from the first call is still open, so this one must fail. The reason has to reach
    // both the log and the toast, and the two differ slightly in wording.
    ads->OpenAdInspector();
    RunRealSeconds(0.5);
    EXPECT_TRUE(log.contains("Failed to open ad inspector! (The ad inspector is already open.)"));
    EXPECT_EQ(services::ScreenMessages::State().toastText,
              "Failed to open ad inspector (The ad inspector is already open.)");
}

}  // namespace
