/*
 * Loads scenes by build index in a test world and checks which ones follow on from index 0 with no
 * further call. It also checks that the indices 0 to 8 all have names. The fixture registers the
 * scenes only after the base set-up, and both tests depend on that registration.
 */
#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/run/RunState.h"
#include "tests/support/TestWorld.h"

namespace {
class TestSceneChain : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RunState::Reset();
        scenes::RegisterScenes(world());
    }
};
}  // namespace

TEST_F(TestSceneChain, LaunchGoesFromStartThroughLoadingToTheMenu) {
    world().LoadScene(0);
    std::vector<int> seen;
    // The listener is added after LoadScene(0) and still hears index 0, so a load is reported in a
    // later frame and not inside the call.
    world().AddSceneLoadedListener(
        [&](const engine::SceneInfo& s) { seen.push_back(s.buildIndex); });
    RunFrames(5);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Garages");
    EXPECT_NE(engine::GameObject::Find("GameConfig"), nullptr) << "the persistent object survives";
    EXPECT_EQ(Config::fuelMax, 120);
}

TEST_F(TestSceneChain, EveryBuildIndexIsRegistered) {
    // The upper bound is written out by hand, so a scene registered at index 9 would go unchecked
    // until it is raised.
    for (int i = 0; i <= 8; ++i) EXPECT_FALSE(world().NameOf(i).empty()) << i;
    EXPECT_EQ(world().BuildIndexOf("Garages"), 4);
}
