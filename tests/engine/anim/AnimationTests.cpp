#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::Quat;
using engine::Vec3;

namespace {

class AnimationTest : public testing_support::TestWorld {
protected:
    // One second from (0,0,0) facing +z to (10,0,0) facing +x, and a child that rises.
    static engine::AnimationClipPtr Slide() {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Slide";
        clip->length = 1;
        clip->tracks.push_back(
            {"", {{0, {0, 0, 0}, Quat::Euler(0, 0, 0)}, {1, {10, 0, 0}, Quat::Euler(0, 90, 0)}}});
        clip->tracks.push_back({"Arm", {{0.5f, {0, 1, 0}, {}}, {1, {0, 3, 0}, {}}}});
        return clip;
    }
};

}  // namespace

TEST_F(AnimationTest, AClipMovesAndTurnsBetweenItsKeysAndStopsAtItsLength) {
    engine::GameObject* go = engine::GameObject::Create("Cam");
    engine::GameObject* arm = engine::GameObject::Create("Arm", &go->transform());
    auto* anim = go->AddComponent<engine::Animation>();
    anim->AddClip(Slide());
    engine::Time::setTimeScale(1);
    ASSERT_TRUE(anim->Play("Slide"));
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    struct Sample {
        int frames;  // of 0.02 s since the last sample
        float x, yaw, armY;
        bool playing;
    } samples[] = {
        {10, 2, 18, 1, true},     // 0.2 s: before the arm's first key, that key holds
        {25, 7, 63, 1.8f, true},  // 0.7 s
        {20, 10, 90, 3, false},   // past the end: the last pose stays, the clip has stopped
    };
    for (const Sample& s : samples) {
        RunFrames(s.frames);
        EXPECT_NEAR(go->transform().localPosition().x, s.x, 1e-3f);
        EXPECT_NEAR(go->transform().localEulerAngles().y, s.yaw, 0.05f);
        EXPECT_NEAR(arm->transform().localPosition().y, s.armY, 1e-3f);
        EXPECT_EQ(anim->isPlaying(), s.playing);
    }
}

TEST_F(AnimationTest, ScaledTimeHoldsWhileTheGameStopsUnscaledGoesOn) {
    for (bool unscaled : {false, true}) {
        engine::GameObject* go = engine::GameObject::Create("Cam");
        auto* anim = go->AddComponent<engine::Animation>();
        anim->unscaledTime = unscaled;
        anim->AddClip(Slide());
        anim->Play("Slide");
        engine::Time::setTimeScale(0);
        RunFrames(25);
        EXPECT_NEAR(go->transform().localPosition().x, unscaled ? 5 : 0, 1e-3f);
        engine::Time::setTimeScale(1);
    }
}

TEST_F(AnimationTest, AnUnknownClipIsALoggedErrorAndNothingPlays) {
    auto* anim = engine::GameObject::Create("Cam")->AddComponent<engine::Animation>();
    anim->AddClip(Slide());
    engine::LogCapture log;
    EXPECT_FALSE(anim->Play("Preview 9"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(log.contains("Animation: Cam has no clip named \"Preview 9\""));
}

// Walk and run cycles: a looping clip goes round past its length, at the player's speed.
TEST_F(AnimationTest, ALoopingClipGoesRoundAtItsSpeed) {
    engine::GameObject* go = engine::GameObject::Create("Walker");
    auto* anim = go->AddComponent<engine::Animation>();
    auto cycle = std::make_shared<engine::AnimationClip>(*Slide());
    cycle->name = "walk";
    cycle->loop = true;
    anim->AddClip(cycle);
    engine::Time::setTimeScale(1);
    struct Case {
        float speed;
        int frames;
        float x;  // where the slide is after that many frames from its start
    } cases[] = {
        {1, 60, 2},     // 1.2 s: once round and 0.2 s into the next
        {2, 60, 4},     // 2.4 s of clip time
        {0.5f, 130, 3}, // 1.3 s
    };
    for (const Case& c : cases) {
        anim->speed = c.speed;
        ASSERT_TRUE(anim->Play("walk"));
        RunFrames(c.frames);
        EXPECT_TRUE(anim->IsPlaying("walk")) << c.speed;
        EXPECT_NEAR(go->transform().localPosition().x, c.x, 1e-2f) << c.speed;
    }
    anim->setTime(2.5f);
    EXPECT_NEAR(anim->time(), 0.5f, 1e-4f);
    EXPECT_NEAR(go->transform().localPosition().x, 5, 1e-3f);
}
