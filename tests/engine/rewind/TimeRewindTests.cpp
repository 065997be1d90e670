/*
 * Steps a test world frame by frame to check how a rewind history is recorded, played back, held
 * and resumed. The fixture moves a car by writing its transform and a BodyState, the recorder sees
 * that state through a fake body, and the tests steer with the manager's Time_Scale, then look at
 * the transform, the body state and the history. SetUp already runs one frame, so fixture tests
 * start with one saved frame at x = 0. The last tests run the ring by itself and a recorder with
 * no manager.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rewind/TimeRewindManager.h"
#include "engine/rewind/TimeRewindRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::TimeRewindManager;
using engine::TimeRewindRecorder;
using engine::Vec3;

struct BodyState {
    Vec3 velocity, angular;
    bool frozen = false;
};

// Holds a reference, not a copy, so a test can still see and change the state after the recorder
// has taken ownership of the body. The BodyState must outlive the recorder.
class FakeBody : public engine::RewindBody {
public:
    explicit FakeBody(BodyState& s) : s_(s) {}
    Vec3 velocity() const override { return s_.velocity; }
    Vec3 angularVelocity() const override { return s_.angular; }
    void setVelocities(Vec3 l, Vec3 a) override { s_.velocity = l, s_.angular = a; }
    void setFrozen(bool f) override { s_.frozen = f; }

private:
    BodyState& s_;
};

// A car that moves 1 m along x per frame, a physics step each frame at scale 1.
class TimeRewindTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        manager = GameObject::Create("TimeRewind")->AddComponent<TimeRewindManager>();
        car = GameObject::Create("car");
        recorder = car->AddComponent<TimeRewindRecorder>([&](TimeRewindRecorder& r) {
            r.historySeconds = historySeconds;
            r.setBody(std::make_unique<FakeBody>(body));
        });
        Frame();  // let Awake and Start run
    }
    void TearDown() override {
        // The pointer is static, so without this the next test would start with this test's
        // manager.
        TimeRewindManager::instance = nullptr;
        TestWorld::TearDown();
    }
    // Each frame: place the car at x = step, give it a velocity of step, run the frame.
    void Drive(int steps) {
        for (int i = 0; i < steps; ++i) {
            ++step;
            car->transform().setPosition({float(step), 0, 0});
            body.velocity = {float(step), 0, 0};
            Frame();
        }
    }
    float x() const { return car->transform().position().x; }

    // Read once, while SetUp adds the recorder, so a derived fixture must change it before calling
    // this SetUp.
    float historySeconds = 30;
    BodyState body;
    // Runs on across calls of Drive, so x equals the total number of frames driven.
    int step = 0;
    TimeRewindManager* manager = nullptr;
    GameObject* car = nullptr;
    TimeRewindRecorder* recorder = nullptr;
};

TEST_F(TimeRewindTest, PositiveScaleSavesAFramePerPhysicsStep) {
    std::size_t before = recorder->history().size();
    car->transform().setLocalScale({2, 2, 2});
    Drive(5);
    ASSERT_EQ(recorder->history().size(), before + 5);
    const auto& newest = recorder->history().Newest();
    EXPECT_EQ(newest.position, (Vec3{5, 0, 0}));
    EXPECT_EQ(newest.velocity, (Vec3{5, 0, 0}));
    EXPECT_EQ(newest.scale, (Vec3{2, 2, 2}));
}

TEST_F(TimeRewindTest, NegativeScalePlaysBackNewestFirstAndFreezesAtTheOldest) {
    Drive(5);  // frames at x = 0 (the frame of Start), 1 .. 5
    std::size_t recorded = recorder->history().size();
    manager->Time_Scale = -1;
    std::vector<float> seen;
    // With 6 saved frames this runs 9: the first six show x = 5 down to 0, and the three extra
    // ones show that playback stops at the oldest frame, which is kept.
    for (std::size_t i = 0; i < recorded + 3; ++i) {
        Frame();
        seen.push_back(x());
    }
    std::vector<float> expected = {5, 4, 3, 2, 1, 0, 0, 0, 0};
    expected.resize(seen.size(), 0);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(manager->Time_Scale, 0);
    EXPECT_EQ(recorder->history().size(), 1u);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(body.frozen);
}

TEST_F(TimeRewindTest, HalfSpeedPlaybackDropsAFrameEveryOtherFrame) {
    Drive(6);
    manager->Time_Scale = -0.5f;
    Frame();  // the manager sets the engine's scale to 0.5 during this frame
    std::size_t left = recorder->history().size();
    // One saved frame is dropped per physics step, and at scale 0.5 a step falls on every other
    // frame, so 8 frames use up 4.
    RunFrames(8);
    EXPECT_EQ(recorder->history().size(), left - 4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(TimeRewindTest, ZeroHoldsTheNewestFrame) {
    Drive(3);
    manager->Time_Scale = 0;
    Frame();
    car->transform().setPosition({50, 0, 0});  // something nudges the car while frozen
    Frame();
    // The held frame is written to the transform again, which undoes the nudge to 50. Nothing is
    // saved or dropped meanwhile: one frame from SetUp and three driven make 4.
    EXPECT_EQ(x(), 3);
    EXPECT_EQ(recorder->history().size(), 4u);
}

TEST_F(TimeRewindTest, ResumingGivesTheBodyTheVelocityOfTheMomentLeft) {
    Drive(6);
    manager->Time_Scale = -1;
    RunFrames(3);  // restores x = 6, 5, 4
    ASSERT_TRUE(body.frozen);
    // Clearing the velocity proves that the value seen after resuming comes from the history and
    // is not just left over.
    body.velocity = {};
    manager->Time_Scale = 1;
    Frame();
    EXPECT_FALSE(body.frozen);
    EXPECT_EQ(body.velocity, (Vec3{4, 0, 0}));
    EXPECT_EQ(recorder->history().Newest().position.x, 4);
}

TEST_F(TimeRewindTest, RemovingTheRecorderMidPlaybackReleasesTheBody) {
    Drive(4);
    manager->Time_Scale = -1;
    RunFrames(2);
    engine::Destroy(recorder);
    manager->Time_Scale = 1;
    Frame();
    EXPECT_FALSE(body.frozen);
    // Playback had reached x = 3 (4, then 3). The body must get that frame's velocity back
    // although its recorder is destroyed, or it would stay frozen.
    EXPECT_EQ(body.velocity, (Vec3{3, 0, 0}));
}

class ShortHistoryTest : public TimeRewindTest {
protected:
    void SetUp() override {
        historySeconds = 1;  // 50 steps of 0.02 s
        TimeRewindTest::SetUp();
    }
};

TEST_F(ShortHistoryTest, HistoryKeepsOnlyTheLastSecondsOfSteps) {
    Drive(80);
    EXPECT_EQ(recorder->history().capacity(), 50u);
    EXPECT_EQ(recorder->history().size(), 50u);
    // 81 frames were saved, x = 0 to 80, and the ring holds 50, so the oldest is 80 - 50 + 1 = 31.
    EXPECT_EQ(recorder->history().Oldest().position.x, 31);
    EXPECT_EQ(recorder->history().Newest().position.x, 80);
}

TEST(RewindHistoryTest, RingWrapsAndDropsFromTheNewestEnd) {
    engine::RewindHistory h(3);
    // Capacity 3 leaves 3, 4, 5. Dropping the newest gives 3, 4; pushing 9 fills the free slot,
    // and pushing 10 overwrites 3, which leaves 4, 9, 10.
    for (int i = 1; i <= 5; ++i) h.Push({{float(i), 0, 0}});
    EXPECT_EQ(h.size(), 3u);
    EXPECT_EQ(h.Oldest().position.x, 3);
    h.DropNewest();
    EXPECT_EQ(h.Newest().position.x, 4);
    h.Push({{9, 0, 0}});
    h.Push({{10, 0, 0}});
    EXPECT_EQ(h.Oldest().position.x, 4);
    EXPECT_EQ(h.Newest().position.x, 10);
}

class NoManagerTest : public testing_support::TestWorld {};

TEST_F(NoManagerTest, WithoutAManagerTheRecorderRecords) {
    auto* car = GameObject::Create("car");
    // No body is set either, so the recorder must cope with both missing.
    auto* rec = car->AddComponent<TimeRewindRecorder>();
    RunFrames(3);
    EXPECT_EQ(rec->history().size(), 3u);
}

}  // namespace
