/*
 * Plays a built drive frame by frame and checks how slow motion and rewind change the global time
 * scale, and with it the picture's grading, the traffic and the recording of the car's path. The
 * fixture keeps the car and the grading; a test holds or releases a button, lets frames run, then
 * reads the results. Normal driving runs at a time scale of 1.25, which is the number checked once
 * an effect has ended. The last test leaves the drive out and runs the preview pulse in a bare
 * world.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/drive/DrowInWater.h"
#include "game/drive/TimePREVIEW.h"
#include "game/traffic/TrafficLaneManager.h"
#include "tests/game/drive/DriveEffectsFixture.h"

using engine::GameObject;
using engine::Time;
using engine::Vec3;

namespace {

class TimeEffectsTest : public DriveEffectsFixture {
protected:
    void SetUp() override {
        DriveEffectsFixture::SetUp();
        BuildDrive(true, false, [] { AddWater({40, -1, 0}, {10, 3, 10}, {{40, 0, -8}}); });
        // Both pointers can be read only after BuildDrive has made the scene. A fatal failure in
        // SetUp keeps googletest from running the test body, so the tests use them without
        // checking again.
        car = spawner->car.get();
        ASSERT_NE(car, nullptr);
        grading = slowMotion->color.get();
        ASSERT_NE(grading, nullptr);
    }

    // The car rolling straight ahead at `speed` m/s from the origin.
    void Roll(float speed) {
        StopBody(car->gameObject());
        car->transform().SetPositionAndRotation({0, 0.6f, 0}, engine::Quat::Euler(0, 0, 0));
        // With no yaw the nose points along +z, so position.z alone tells how far the car has
        // gone.
        car->setVelocity({0, 0, speed});
    }
    // Looked up afresh on each call, because tests see the recorder replaced or removed; a kept
    // pointer could go stale. Null when the car has none.
    engine::TimeRewindRecorder* Recorder() {
        return car->gameObject().GetComponent<engine::TimeRewindRecorder>();
    }
    // Until the time scale settles (or frames run out).
    void Settle() {
        // No real scale is -1, so at least one frame runs. A scale that has not moved after that
        // frame counts as settled, so a press or release must take effect within its first frame.
        float last = -1;
        for (int i = 0; i < 400 && Time::timeScale() != last; ++i) {
            last = Time::timeScale();
            Frame();
        }
    }

    engine::Rigidbody* car = nullptr;
    engine::ColorGrading* grading = nullptr;
};

}  // namespace

TEST_F(TimeEffectsTest, HoldingSlowMotionSinksToPointThreeInGreyAndLettingGoComesBack) {
    ASSERT_FLOAT_EQ(Time::timeScale(), 1.25f);
    Hold("SlowMotion");
    Frame();
    // The first step: speedChange a second of this frame's time.
    float dt = Time::deltaTime();
    EXPECT_NEAR(slowMotion->time, 1.25f - dt * slowMotion->speedChange, 1e-5f);
    EXPECT_NEAR(slowMotion->saturation, 1 - dt * slowMotion->speedChange, 1e-5f);
    EXPECT_TRUE(grading->enabled());
    Settle();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
    EXPECT_FLOAT_EQ(grading->saturation, 0.4f);
    EXPECT_TRUE(grading->enabled());
    LetGo("SlowMotion");
    Settle();
    // A few more frames after the scale is steady, so that the grading has time to reach full
    // colour and switch off.
    RunFrames(5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f);
    EXPECT_FLOAT_EQ(grading->saturation, 1.0f);
    EXPECT_FALSE(grading->enabled()) << "the picture stays graded at rest";
}

TEST_F(TimeEffectsTest, RewindPlaysTheCarBackAlongItsPathAtHalfSpeedInGreyWithTrafficStopped) {
    Roll(10);
    RunSeconds(1);
    // Taken before the press: this is the path to compare with, and the loop below uses it up from
    // its newest end.
    engine::RewindHistory path = Recorder()->history();
    Hold("Rewind");
    RunSeconds(1);  // half a second of game time: 25 physics steps back
    EXPECT_EQ(rewindPackage->Time_Scale, -0.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // Where the car is now, it was some steps before the press.
    Vec3 at = car->transform().position();
    // Stays -1 when no recorded position lies within a millimetre of the car, which then fails the
    // range check of 23 to 27 steps.
    int stepsBack = -1;
    for (int back = 0; !path.empty(); ++back, path.DropNewest())
        if (engine::Distance(at, path.Newest().position) < 1e-3f) {
            stepsBack = back;
            break;
        }
    EXPECT_NEAR(stepsBack, 25, 2) << "the car is off its recorded path, at z " << at.z;
    EXPECT_FLOAT_EQ(grading->saturation, 0);
    EXPECT_TRUE(grading->enabled());
    EXPECT_FALSE(TrafficLaneManager::Instance->enabled());
    EXPECT_TRUE(Shown("RewindBlock"));
    EXPECT_TRUE(Shown("RewindBanner"));

    // Unlike slow motion, which eases back, rewind has to give back the scale, colour, traffic and
    // screen within a single frame.
    LetGo("Rewind");
    Frame();
    EXPECT_EQ(rewindPackage->Time_Scale, 1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f);
    EXPECT_FALSE(grading->enabled());
    EXPECT_TRUE(TrafficLaneManager::Instance->enabled());
    EXPECT_FALSE(Shown("RewindBlock"));
    float z = car->transform().position().z;
    // The car must carry on with speed: one left standing at the rewound spot would not gain a
    // metre along z.
    RunFrames(10);
    EXPECT_GT(car->transform().position().z, z + 1) << "the drive did not go on from there";
}

TEST_F(TimeEffectsTest, RewindingPastTheHistoryFreezesAtTheOldestMomentUntilLetGo) {
    // A short history, so a rewind outlasts it.
    engine::Destroy(Recorder());
    // A frame passes between removing the old recorder and adding the short one, so that the later
    // lookups find the new one.
    Frame();
    car->gameObject().AddComponent<engine::TimeRewindRecorder>(
        [](engine::TimeRewindRecorder& r) { r.historySeconds = 0.5f; });
    Roll(10);
    RunSeconds(2);
    // Two seconds of driving overfill the half-second history, so its oldest entry is a point on
    // the way and not the start.
    Vec3 oldest = Recorder()->history().Oldest().position;
    Hold("Rewind");
    // Played back at half speed, half a second of recording lasts about a second, so three seconds
    // run well past its end.
    RunSeconds(3);
    EXPECT_EQ(rewindPackage->Time_Scale, 0.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_LT(engine::Distance(car->transform().position(), oldest), 1e-3f);
    RunSeconds(1);
    EXPECT_LT(engine::Distance(car->transform().position(), oldest), 1e-3f)
        << "it moved while frozen";
    LetGo("Rewind");
    Frame();
    EXPECT_EQ(rewindPackage->Time_Scale, 1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f);
}

TEST_F(TimeEffectsTest, AnEndingEventLeavesRewindWithAFreshRecordingWithinAFrame) {
    Roll(10);
    RunSeconds(1);
    Hold("Rewind");
    RunFrames(10);
    stoptime::returnStop = true;  // a pickup, the refuel screen...
    Frame();
    Frame();
    EXPECT_FALSE(rewind->isRewinding());
    EXPECT_EQ(rewindPackage->Time_Scale, 1.0f);
    EXPECT_TRUE(stoptime::globalWork);
    EXPECT_TRUE(TrafficLaneManager::Instance->enabled());
    ASSERT_NE(Recorder(), nullptr);
    // A second of driving records far more than three steps, so a size this small shows that a new
    // recording has begun.
    EXPECT_LE(Recorder()->history().size(), 3u) << "the old recording goes on";
    LetGo("Rewind");  // the finger comes up later: nothing more happens
    Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f);
}

TEST_F(TimeEffectsTest, DrivingIntoWaterDuringSlowMotionEndsItAndClearsTheRecording) {
    Roll(0);
    RunSeconds(1);
    Hold("SlowMotion");
    Settle();
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.3f);
    // Still held while the car goes in.
    StopBody(car->gameObject());
    car->transform().setPosition({41, 0.6f, -3});
    // The frame limit turns a drowning that never starts into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 200 && !pause->waterLoading; ++i) Frame();
    ASSERT_TRUE(pause->waterLoading);
    for (int i = 0; i < 400 && pause->waterLoading; ++i) Frame();
    ASSERT_FALSE(pause->waterLoading);
    Frame();
    Frame();
    // The button is still down here and until after the scale check, so the return to 1.25 comes
    // from the drowning and not from a release.
    EXPECT_FALSE(slowMotion->isStoping);
    EXPECT_LE(Recorder()->history().size(), 3u);
    Settle();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f);
    LetGo("SlowMotion");
}

TEST_F(TimeEffectsTest, BothPausesHoldTheTimeAtZeroThroughSlowMotion) {
    struct Case {
        const char* pauseButton;
    } cases[] = {{"pause"}, {"pauseCar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pauseButton);
        Hold("SlowMotion");
        RunFrames(5);
        ASSERT_TRUE(Tap(c.pauseButton));
        // Slow motion stays held under the pause, so the scale must remain exactly zero against
        // its frame-by-frame changes.
        RunFrames(10);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        ASSERT_TRUE(Tap("resume"));
        LetGo("SlowMotion");
        // Back to the normal scale before the second pause button is tried, so both cases start
        // alike.
        Settle();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f);
    }
}

TEST_F(TimeEffectsTest, TheKeysHoldLikeTheButtonsAndOnlyInACar) {
    struct Case {
        const char* key;
        std::function<bool()> on;
    } cases[] = {
        {"q", [&] { return slowMotion->isStoping; }},
        {"backspace", [&] { return rewind->isRewinding(); }},
        {"left shift", [&] { return tank->GO; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        input->KeyDown(c.key);
        Frame();
        EXPECT_TRUE(c.on());
        input->KeyUp(c.key);
        Frame();
        EXPECT_FALSE(c.on());
        Settle();
    }
    spawner->ExitCar();
    RunFrames(3);
    // The same keys again with the driver out of the car: none may start its effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("on foot: ") + c.key);
        input->KeyDown(c.key);
        Frame();
        EXPECT_FALSE(c.on());
        input->KeyUp(c.key);
        Frame();
    }
}

TEST_F(TimeEffectsTest, LeavingTheCarEndsSlowMotionAndRecordsNothingOnFoot) {
    Hold("SlowMotion");
    Settle();
    spawner->ExitCar();
    RunFrames(3);
    EXPECT_FALSE(slowMotion->isStoping);
    // Recorder() looks on the car, so this shows that leaving takes the recorder off the car
    // itself.
    EXPECT_EQ(Recorder(), nullptr);
    Settle();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f);
}

namespace {
class TimePreviewTest : public testing_support::TestWorld {};
}  // namespace

TEST_F(TimePreviewTest, EveryFiveSecondsThePicturePulsesGreyAndSlowThenComesBack) {
    GameObject* go = GameObject::Create("Preview");
    auto* grading = go->AddComponent<engine::ColorGrading>();
    auto* pulse = go->AddComponent<TimePREVIEW>([&](TimePREVIEW& p) { p.colorCorrect = grading; });
    // At a scale of 1 game time and real time agree, so 4.9 s and then 5.1 s fall on either side
    // of the five-second mark.
    Time::setTimeScale(1);
    RunSeconds(4.9f);
    EXPECT_FALSE(pulse->stopNow);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunSeconds(0.2f);
    EXPECT_TRUE(pulse->stopNow);
    // The extremes are gathered over the whole pulse, since the frame on which the lowest point
    // falls is not known beforehand.
    float lowest = 1, greyest = 1;
    for (int i = 0; i < 500 && pulse->stopNow; ++i) {
        Frame();
        lowest = std::min(lowest, Time::timeScale());
        greyest = std::min(greyest, grading->saturation);
    }
    EXPECT_FALSE(pulse->stopNow) << "the pulse never ended";
    EXPECT_FLOAT_EQ(lowest, 0.1f);
    EXPECT_EQ(greyest, 0.0f);
    RunSeconds(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(grading->saturation, 1.0f);
}
