/*
 * Drives coroutines on a component and checks when each one resumes, stops or ends. The Steps
 * component holds the routines, and each adds a line to its log as it passes a point, so the order
 * and frame of every step can be read back. Frames run by hand at 0.02 s each make the waits exact
 * enough to name the frame they end on. Where the tests are about stopping, the world's routine
 * count shows that a routine has really gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Steps : public Component {
public:
    std::vector<std::string> log;
    bool go = false;

    Routine Scaled(float s) {
        log.push_back("start");
        co_await WaitSeconds{s};
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Real(float s) {
        co_await WaitRealSeconds{s};
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            log.push_back("frame");
        }
    }
    Routine Inner() {
        co_await NextFrame{};
        log.push_back("inner");
    }
    Routine Outer() {
        // The condition reads go through this, so a test can release the routine from outside
        // between two frames.
        co_await WaitUntil{[this] { return go; }};
        // Outer goes on only when Inner has finished, so "inner" always comes before "outer" in
        // the log.
        co_await Inner();
        log.push_back("outer");
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};
class TestRoutines : public testing_support::TestWorld {};
}  // namespace

TEST_F(TestRoutines, RunAtOnceUpToTheFirstWait) {
    auto* s = GameObject::Create("o")->AddComponent<Steps>();
    s->StartRoutine(s->Scaled(1));
    EXPECT_EQ(s->log, std::vector<std::string>{"start"});
}

struct ScaleCase {
    float timeScale;
    // One second of scaled time takes 1 / (0.02 * timeScale) frames: 50 at scale 1 and 40 at 1.25.
    // The value -1 marks a wait that never ends, as at scale 0.
    int framesForOneSecond;  // at 0.02 s a frame
};
class TestRoutineScales : public testing_support::TestWorld,
                          public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TestRoutineScales, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    auto* s = GameObject::Create("o")->AddComponent<Steps>();
    Time::setTimeScale(GetParam().timeScale);
    s->StartRoutine(s->Scaled(1));
    s->StartRoutine(s->Real(1));
    RunFrames(200);
    // The log holds "start" and the real wait's line in every case, and a third line only if the
    // scaled wait ended. The 200 frames last 4 s of real time, ample for both waits.
    EXPECT_EQ(s->log.size(), GetParam().framesForOneSecond < 0 ? 2u : 3u);
    EXPECT_NE(std::find(s->log.begin(), s->log.end(), "real@50"), s->log.end());
    if (GetParam().framesForOneSecond > 0) {
        EXPECT_NE(std::find(s->log.begin(), s->log.end(),
                            "scaled@" + std::to_string(GetParam().framesForOneSecond)),
                  s->log.end());
    }
}
INSTANTIATE_TEST_SUITE_P(Scales, TestRoutineScales,
                         ::testing::Values(ScaleCase{1.0f, 50}, ScaleCase{1.25f, 40},
                                           ScaleCase{0.0f, -1}));

TEST_F(TestRoutines, NextFrameAndNestedRoutines) {
    auto* s = GameObject::Create("o")->AddComponent<Steps>();
    s->StartRoutine(s->Frames());
    s->StartRoutine(s->Outer());
    RunFrames(2);
    s->go = true;
    RunFrames(5);
    // The first two frames log "frame" twice while Outer is held. In the third, Frames logs its
    // last line and Outer gets past its condition into Inner, which waits one more frame before it
    // logs.
    EXPECT_EQ(s->log, (std::vector<std::string>{"frame", "frame", "frame", "inner", "outer"}));
}

TEST_F(TestRoutines, StopAndDeactivationEndRoutinesButDisablingDoesNot) {
    auto* s = GameObject::Create("o")->AddComponent<Steps>();
    auto h = s->StartRoutine(s->Frames());
    // Stopped before its first wait is over, so the routine never logs.
    s->StopRoutine(h);
    RunFrames(3);
    EXPECT_TRUE(s->log.empty());

    s->StartRoutine(s->Frames());
    s->setEnabled(false);
    RunFrames(1);
    EXPECT_EQ(s->log.size(), 1u) << "a disabled component's routine goes on";
    s->gameObject().SetActive(false);
    RunFrames(3);
    // Deactivation ends the routine for good instead of pausing it, hence the count of 0 below.
    EXPECT_EQ(s->log.size(), 1u);
    EXPECT_EQ(world().routineCount(), 0u);
}

TEST_F(TestRoutines, DestroyStopsRoutinesAndAnExceptionIsLogged) {
    auto* s = GameObject::Create("o")->AddComponent<Steps>();
    s->StartRoutine(s->Frames());
    LogCapture log;
    s->StartRoutine(s->Throws());
    // One frame is enough for Throws to fail, while Frames still has waits left, so the destroy
    // below has a live routine to stop.
    Frame();
    EXPECT_TRUE(log.contains("routine stopped by an exception: boom"));
    Destroy(&s->gameObject());
    RunFrames(3);
    EXPECT_EQ(world().routineCount(), 0u);
}

TEST_F(TestRoutines, InvokeRunsAfterTheDelay) {
    auto* s = GameObject::Create("o")->AddComponent<Steps>();
    int calls = 0;
    s->Invoke([&] { ++calls; }, 0.1f);
    // Four frames are 0.08 s, short of the 0.1 s delay, and two more reach 0.12 s.
    RunFrames(4);
    EXPECT_EQ(calls, 0);
    RunFrames(2);
    EXPECT_EQ(calls, 1);
}
