// The platform facade: which store the run reports, and the order of its events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ads/AdMob_Manager.h"
#include "game/consent/CrossPlatformManager.h"
#include "tests/game/ads/AdsFixture.h"

using Platform = AdMob_Manager::RuntimePlatform;

namespace {
class CrossPlatformManagerTest : public AdsFixture {
protected:
    // The platform is a static that outlives the test, so it goes back to Desktop here, before the
    // base fixture takes down the rest. A failed ASSERT in the test body still reaches this.
    void TearDown() override {
        AdMob_Manager::platform = Platform::Desktop;
        CrossPlatformManager::ResetClassState();
        AdsFixture::TearDown();
    }
};
}  // namespace

// All four pairs of platform and target store run inside one test, each as a fresh run. On the
// desktop the name is TestStore whatever the target, while the active store number still follows
// the target: Desktop with AmazonAppStore gives "TestStore" and 2.
TEST_F(CrossPlatformManagerTest, TheRunReportsItsStoreOnceAndThenSaysItIsReady) {
    struct Case {
        Platform platform;
        AndroidStore target;
        const char* reported;
        const char* sent;  // as analytics writes its values
        int activeStore;
    } cases[] = {
        {Platform::Desktop, AndroidStore::GooglePlay, "TestStore", "teststore", 1},
        {Platform::Desktop, AndroidStore::AmazonAppStore, "TestStore", "teststore", 2},
        {Platform::Android, AndroidStore::GooglePlay, "GooglePlay", "googleplay", 1},
        {Platform::Android, AndroidStore::AmazonAppStore, "AmazonAppStore", "amazonappstore", 2},
    };
    StartAnalytics();
    // Analytics starts once for all cases, so its reports pile up. Each pass expects exactly one
    // more than the last: 1, 2, 3, then 4.
    std::size_t reportsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        // The reset comes before the handlers are added, so they belong to this pass alone. They
        // hold a reference to the local order vector and must be gone before another pass raises
        // the events.
        CrossPlatformManager::ResetClassState();
        AdMob_Manager::platform = c.platform;
        std::vector<std::string> order;
        CrossPlatformManager::OnStoreInitializeSuccessful.Add([&] { order.push_back("success"); });
        CrossPlatformManager::OnStoreInitializeFinished.Add([&] { order.push_back("finished"); });
        engine::GameObject* object = engine::GameObject::Create("Platform");
        object->AddComponent<CrossPlatformManager>(
            [&](CrossPlatformManager& m) { m.targetAndroidStore = c.target; });
        // Adding the component does not finish the start-up; the first frame does, which leaves
        // room for listeners to subscribe.
        EXPECT_FALSE(CrossPlatformManager::instance->hasInitialized);
        Frame();
        EXPECT_TRUE(CrossPlatformManager::instance->hasInitialized);
        EXPECT_EQ(order, (std::vector<std::string>{"success", "finished"}));
        EXPECT_EQ(CrossPlatformManager::GetActiveStore(), c.activeStore);
        EXPECT_EQ(CrossPlatformManager::GetActiveStoreName(), c.reported);
        auto reports = Events("app_store");
        // This has to be an ASSERT, because back() below is undefined on an empty list.
        ASSERT_EQ(reports.size(), reportsBefore + 1) << "once per run";
        EXPECT_EQ(reports.back().parameters, std::string(R"({"type":")") + c.sent + "\"}");
        reportsBefore = reports.size();
        engine::DestroyImmediate(object);
    }
}
