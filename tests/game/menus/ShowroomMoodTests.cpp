// The garage's showroom light as the menu scene builds it: every ten seconds the
// next mood, eased into on the colour grading's channel levels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ColorGrading.h"
#include "tests/game/menus/MenuFixture.h"

TEST_F(MenuSceneTest, TheShowroomDriftsFromNeutralToWarmAfterTenSeconds) {
    LoadMenu();
    engine::GameObject* mood = engine::GameObject::Find("ShowroomMood");
    ASSERT_NE(mood, nullptr);
    auto* grading = mood->GetComponent<engine::ColorGrading>();
    ASSERT_NE(grading, nullptr);
    RunSeconds(5);
    EXPECT_NEAR(grading->redLevel, 1, 0.005f) << "neutral first";
    EXPECT_NEAR(grading->blueLevel, 1, 0.005f);
    RunSeconds(9);  // the warm mood from 10 s on
    EXPECT_GT(grading->redLevel, 1.03f);
    EXPECT_LT(grading->blueLevel, 0.97f);
}
