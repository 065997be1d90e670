// Push messaging: topic states kept in the settings store across runs, requests
// made before the services are ready, and which opened messages may open a
// store page (sender, store, https on an allowed host).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ads/AdMob_Manager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseMessagingManager.h"
#include "game/consent/ClickLockManager.h"
#include "game/consent/CrossPlatformManager.h"
#include "services/appservices/Messaging.h"
#include "tests/game/analytics/AnalyticsFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;
using Platform = AdMob_Manager::RuntimePlatform;

namespace {

// The one address that the cases below treat as allowed, so a refused message that carries it was
// refused for its sender, its store or the way it was opened.
constexpr const char* kPlayPage = "https://play.google.com/store/apps/details?id=com.quarto.other";

// Tests call Start to build the managers and Ready to bring the services up. Deliver or the static
// topic calls then drive the messaging code, and Settle lets the outcomes arrive before anything
// is checked.
class FirebaseMessagingManagerTest : public AnalyticsFixture {
protected:
    // The platform and the facade's class state are static and outlive the world, so an Android
    // case would leak into the next test if they were not put back here.
    void TearDown() override {
        AdMob_Manager::platform = Platform::Desktop;
        CrossPlatformManager::ResetClassState();
        AnalyticsFixture::TearDown();
    }
    // The bootstrap with its messaging companion, the click lock and the platform facade.
    void Start(AndroidStore store = AndroidStore::GooglePlay) {
        // The scope lasts to the end of Start, so all three components are added to the same
        // object inside it. The store is set by the callback passed to AddComponent.
        engine::BuildScope scope;
        bootstrap = CreateManager();
        GameObject& object = bootstrap->gameObject();
        lock = object.AddComponent<ClickLockManager>();
        object.AddComponent<CrossPlatformManager>(
            [store](CrossPlatformManager& m) { m.targetAndroidStore = store; });
    }
    // A fatal assertion in a helper leaves only the helper, so a failure here marks the test as
    // failed but the caller still runs on.
    void Ready() {
        Settle();
        ASSERT_TRUE(FirebaseManager::IsInitialised());
    }
    FirebaseMessagingManager& Messaging() { return *bootstrap->messagingManager; }
    // Takes the message by value and moves it on, so a case's own copy stays intact for the checks
    // that follow.
    void Deliver(services::MessagingMessage message) {
        services::Messaging::DeliverMessage(std::move(message));
        Settle(2);
    }
    // The second member is the opened-from-the-tray flag, fixed to true here. The default sender
    // is the project's own, so a test names a sender only when that is what it varies.
    static services::MessagingMessage Opened(
        std::map<std::string, std::string> data,
        std::string from = FirebaseMessagingManager::kProjectSenderId) {
        return {std::move(from), true, std::move(data)};
    }

    FirebaseManager* bootstrap = nullptr;
    ClickLockManager* lock = nullptr;
};

}  // namespace

TEST_F(FirebaseMessagingManagerTest, TopicStatesAreKeptAcrossRuns) {
    Start();
    // The fallback of -1 keeps three states apart: 1 for subscribed, 0 for unsubscribed, and -1 if
    // nothing was ever stored.
    EXPECT_EQ(PlayerPrefs::GetInt("firebase_messaging_state_main", -1), 1) << "set at creation";
    // A topic with no stored state counts as subscribed, which is why a 0 has to be written for an
    // unsubscribe to last.
    EXPECT_TRUE(FirebaseMessagingManager::IsSubscribed("never_touched"));

    // Asked before the services are ready: carried out once they are.
    FirebaseMessagingManager::Unsubscribe("news");
    // A request that is still waiting writes nothing; the state is stored when the request has
    // been carried out, not when it is made.
    EXPECT_FALSE(PlayerPrefs::HasKey("firebase_messaging_state_news"));
    Ready();
    Settle();
    EXPECT_FALSE(FirebaseMessagingManager::IsSubscribed("news"));
    EXPECT_EQ(PlayerPrefs::GetInt("firebase_messaging_state_news", -1), 0);

    // Two requests in flight: each outcome is kept under its own topic.
    FirebaseMessagingManager::Unsubscribe("sales");
    // This topic holds 0 from the step above and must flip to 1, while the requests before and
    // after it store 0. If an outcome were filed under the last topic asked for, "news" would
    // still read as unsubscribed.
    FirebaseMessagingManager::Subscribe("news");
    FirebaseMessagingManager::Unsubscribe("events");
    Settle();
    EXPECT_TRUE(FirebaseMessagingManager::IsSubscribed("news"));
    EXPECT_FALSE(FirebaseMessagingManager::IsSubscribed("sales"));
    EXPECT_FALSE(FirebaseMessagingManager::IsSubscribed("events"));

    // Reopening the store makes the answers come from what was saved and not from values held in
    // memory.
    ReopenStore();
    EXPECT_TRUE(FirebaseMessagingManager::IsSubscribed("news"));
    EXPECT_FALSE(FirebaseMessagingManager::IsSubscribed("sales"));
    EXPECT_FALSE(FirebaseMessagingManager::IsSubscribed("events"));
}

TEST_F(FirebaseMessagingManagerTest, AFailedRequestIsLoggedAndChangesNothing) {
    Start();
    Ready();
    engine::LogCapture log;
    // The space and the exclamation mark make this an invalid topic name, so the request itself
    // goes out but comes back with an error.
    FirebaseMessagingManager::Unsubscribe("bad topic!");
    Settle();
    EXPECT_TRUE(log.contains(
        "Failed to unsubscribe from topic: bad topic! - Error: Failed with error: Invalid topic "
        "name: bad topic!"));
    // With no key written the topic still reads as subscribed, the same answer as before the
    // failed request.
    EXPECT_FALSE(PlayerPrefs::HasKey("firebase_messaging_state_bad topic!"));
    bool crashLine = false;
    // The failure must also reach the recorded analytics rows. The text may stand in the row's
    // name or in its parameters, so both are searched.
    for (const auto& row : Rows())
        crashLine |= row.name.find("Unsubscribe - Failed with error") != std::string::npos ||
                     row.parameters.find("Unsubscribe - Failed with error") != std::string::npos;
    EXPECT_TRUE(crashLine);
}

// Only an opened message from this project's sender that targets this store and names an
// https page on an allowed host opens it; the log never shows the message's values.
TEST_F(FirebaseMessagingManagerTest, OnlyAProjectsMessageForThisStoreOpensAnAllowedPage) {
    struct Case {
        const char* what;
        services::MessagingMessage message;
        Platform platform;
        AndroidStore store;
        const char* logged;  // the line that says what happened
        bool opens;
    } cases[] = {
        {"a foreign sender", Opened({{"store", "all"}, {"url", kPlayPage}}, "123456789"),
         Platform::Desktop, AndroidStore::GooglePlay,
         "Message is not from this project's sender, ignoring..", false},
        {"not opened from the tray",
         {FirebaseMessagingManager::kProjectSenderId,
          false,
          {{"store", "all"}, {"url", kPlayPage}}},
         Platform::Desktop,
         AndroidStore::GooglePlay,
         "Message wasn't opened via system tray.. ignoring",
         false},
        {"every store", Opened({{"store", "ALL"}, {"url", kPlayPage}}), Platform::Desktop,
         AndroidStore::GooglePlay, nullptr, true},
        {"a topic of the project", Opened({{"store", "all"}, {"url", kPlayPage}}, "/topics/main"),
         Platform::Desktop, AndroidStore::GooglePlay, nullptr, true},
        {"the desktop's test store", Opened({{"store", "TestStore"}, {"url", kPlayPage}}),
         Platform::Desktop, AndroidStore::GooglePlay, nullptr, true},
        {"Google Play, on the desktop", Opened({{"store", "GooglePlay"}, {"url", kPlayPage}}),
         Platform::Desktop, AndroidStore::GooglePlay,
         "Message not targeting this store, ignoring..", false},
        {"Google Play, on Google Play", Opened({{"store", "googleplay"}, {"url", kPlayPage}}),
         Platform::Android, AndroidStore::GooglePlay, nullptr, true},
        {"no store, on Google Play", Opened({{"url", kPlayPage}}), Platform::Android,
         AndroidStore::GooglePlay, "Message not targeting this store, ignoring..", false},
        {"no store, on Amazon", Opened({{"url", kPlayPage}}), Platform::Android,
         AndroidStore::AmazonAppStore, "Message not targeting this store, ignoring..", false},
        {"Google Play, on Amazon", Opened({{"store", "GooglePlay"}, {"url", kPlayPage}}),
         Platform::Android, AndroidStore::AmazonAppStore,
         "Message not targeting this store, ignoring..", false},
        {"plain http", Opened({{"store", "all"}, {"url", "http://play.google.com/store"}}),
         Platform::Desktop, AndroidStore::GooglePlay,
         "Message url is not an https address on an allowed host, ignoring..", false},
        {"another host", Opened({{"store", "all"}, {"url", "https://evil.example/store"}}),
         Platform::Desktop, AndroidStore::GooglePlay,
         "Message url is not an https address on an allowed host, ignoring..", false},
        {"a host behind a user name",
         Opened({{"store", "all"}, {"url", "https://play.google.com@evil.example/"}}),
         Platform::Desktop, AndroidStore::GooglePlay,
         "Message url is not an https address on an allowed host, ignoring..", false},
        {"a store scheme", Opened({{"store", "all"}, {"url", "market://details?id=x"}}),
         Platform::Desktop, AndroidStore::GooglePlay,
         "Message url is not an https address on an allowed host, ignoring..", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so tearing down first keeps the pairs
        // balanced. Without a new world, the quit request of an opening case would still be set
        // for the next one.
        TearDown();
        SetUp();
        // This has to come after TearDown, which puts the platform back to Desktop, and before
        // Start builds the managers.
        AdMob_Manager::platform = c.platform;
        std::vector<std::string> opened;
        // The opener records the address in place of launching a browser, and returns true to
        // report success.
        engine::Application::setUrlOpener([&opened](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Start(c.store);
        Ready();
        // Capturing starts only now, so the lines checked below come from the delivery and not
        // from start-up.
        engine::LogCapture log;
        Deliver(c.message);
        // The sender is logged before any condition is applied, so this line is expected for
        // refused messages too.
        EXPECT_TRUE(log.contains("Received message from " + c.message.from));
        // Rows that open have no refusal line and carry null here.
        if (c.logged) EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(world().quitRequested(), c.opens);
        EXPECT_EQ(lock->isVisible, c.opens);
        if (c.opens) {
            EXPECT_EQ(lock->activeClickLocks.back().centerTextString, "Launching App Store");
            EXPECT_TRUE(log.contains("Message opening url: " + c.message.data.at("url")));
            EXPECT_TRUE(opened.empty()) << "the page opens as the game quits";
            // Opening takes two steps: the message asks for a quit and raises the lock, and the
            // page is launched when the quit is sent.
            world().SendQuit();
        }
        // An opening case must give exactly one address, so a page launched twice fails as well.
        // The other cases never send the quit and must leave the list empty.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.message.data.at("url")}
                                  : std::vector<std::string>{});
    }
}

TEST_F(FirebaseMessagingManagerTest, AMessageWithoutAUrlLogsItsKeysNotItsValues) {
    Start();
    Ready();
    engine::LogCapture log;
    // The store is valid here, so the message passes the sender and store conditions and gets as
    // far as the missing address.
    Deliver(Opened({{"store", "all"}, {"promo_code", "SECRET-4711"}}));
    EXPECT_TRUE(log.contains("Message didn't have url data set!"));
    EXPECT_TRUE(log.contains("Dumping the data dictionary:"));
    EXPECT_TRUE(log.contains("Data dump: KEY[promo_code]"));
    EXPECT_TRUE(log.contains("Data dump: KEY[store]"));
    EXPECT_FALSE(log.containsPart("SECRET-4711"));
    EXPECT_FALSE(world().quitRequested());
}

// A message that opened the app comes before the game listens; it is handled once it does.
TEST_F(FirebaseMessagingManagerTest, AMessageBeforeTheServicesAreReadyIsHandledWhenTheyAre) {
    // The capture has to exist before Start, or a line written during start-up would be missed and
    // the count below would be wrong.
    engine::LogCapture log;
    // No manager exists yet at this point, so the message has to wait in the messaging service.
    services::Messaging::DeliverMessage(Opened({{"store", "all"}, {"url", kPlayPage}}));
    Start();
    Ready();
    Settle(2);
    // A count of one rules out both a lost message and one that is handled twice, once as waiting
    // and once as new.
    EXPECT_EQ(log.count("Received message from " +
                        std::string(FirebaseMessagingManager::kProjectSenderId)),
              1);
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(FirebaseMessagingManagerTest, TheTokenIsKeptButNotLogged) {
    // Opened before Start so that the capture covers the moment the token arrives.
    engine::LogCapture log;
    Start();
    Ready();
    Settle(2);
    const std::string& token = Messaging().registrationToken;
    // Without a token the check below would say nothing, so the test stops here.
    ASSERT_FALSE(token.empty());
    EXPECT_FALSE(log.containsPart(token));
}
