/*
 * Plays the stunt school from the pause screen to its end, then runs the ramp jump by itself for
 * several cars. The school test steps frame by frame and latches what it sees on the way, because
 * the school's objects are gone by the time the results are checked. The ramp tests read the
 * result RunStuntTest hands back: its tricks, coins, airtime and landing, and the line
 * FormatStuntTest makes of it.
 */
#include <gtest/gtest.h>

#include "content/scenes/StuntTest.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/stunts/GameHolder.h"
#include "game/stunts/StuntPreview.h"
#include "tests/game/stunts/StuntFixture.h"

namespace {

class StuntSchoolTest : public StuntFixture {};

}  // namespace

TEST_F(StuntSchoolTest, FromThePauseScreenTheSchoolJumpsFreezesFlipsAndEndsBackOnThePause) {
    BuildStunts();
    // A balance above zero lets the last check catch a wiped purse as well as a payment.
    engine::PlayerPrefs::SetInt("coins", 50);
    pause->pause();
    ASSERT_TRUE(Tap("playExample"));
    EXPECT_FALSE(Shown("GameplayCanvas"));
    ASSERT_TRUE(Shown("Tutorial"));
    // The loop tests this reference again before each use, since the school's object disappears
    // during the run.
    engine::Ref<StuntPreview> school =
        engine::GameObject::Find("Tutorial")->GetComponent<StuntPreview>();
    ASSERT_TRUE(school);
    EXPECT_TRUE(school->testCheck);
    Frame();
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Camera::main()->gameObject().name(), "TutorialCamera")
        << "the drive's camera would draw over the school, and hide its car as far away";
    bool frozen = false, hinted = false, flipped = false;
    for (int i = 0; i < 2000 && Shown("Tutorial"); ++i) {
        Frame();
        // The hint counts only if it shows while the car is held still in the jump. Nothing here
        // feeds in a swipe, so the school has to move on by itself.
        if (school && school->inJump && school->rigid && school->rigid->isKinematic) {
            frozen = true;
            hinted = hinted || Shown("TutorialSwipe");
        }
        // A negative spin about the car's right axis lifts the nose, so below -2 rad/s is a
        // backward turn.
        if (school && school->swipinng && school->rigid)
            flipped = flipped || Dot(school->rigid->angularVelocity(),
                                     school->rigid->transform().right()) < -2;
        if (!Shown("Tutorial")) break;
    }
    EXPECT_TRUE(frozen) << "the car never stopped over the ramp";
    EXPECT_TRUE(hinted);
    EXPECT_TRUE(flipped) << "the car was not thrown into a back flip";
    EXPECT_EQ(engine::GameObject::Find("Tutorial"), nullptr);
    EXPECT_TRUE(Shown("GameplayCanvas"));
    EXPECT_TRUE(drive.cameras.carCamera->GetComponent<engine::Camera>()->enabled());
    EXPECT_TRUE(Shown("PauseUI")) << "the school ends where it was started";
    // Time still stands, as it did when the school was opened from the pause.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Tutorial", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coins", 0), 50) << "the school pays nothing";
}

// The district ramp's jump for a light hatchback, a heavy van and the monster
// truck with its long springs (it flies highest): a swipe flips each once,
// and with no swipe each flies level; every one comes down on its wheels.
TEST(StuntTestCommand, EveryKindOfCarLandsOnItsWheelsWithOrWithoutAFlip) {
    for (int car : {0, 7, 16})
        for (bool swipe : {true, false}) {
            SCOPED_TRACE("car " + std::to_string(car) + (swipe ? ", a swipe" : ", no swipe"));
            scenes::StuntTestResult r = scenes::RunStuntTest(car, swipe);
            EXPECT_TRUE(r.upright) << scenes::FormatStuntTest(r);
            // The whole list is compared, so an extra trick or another order fails too.
            EXPECT_EQ(r.tricks, swipe ? "BACK FLIP, BIG JUMP" : "BIG JUMP");
        }
}

TEST(StuntTestCommand, ARampAtSpeedAndASwipeDownMakeABackFlipThatPays) {
    scenes::StuntTestResult r = scenes::RunStuntTest(0);
    EXPECT_TRUE(r.landed);
    EXPECT_NE(r.tricks.find("BACK FLIP"), std::string::npos) << r.tricks;
    EXPECT_GT(r.airtime, 1.0f);
    // A floor and not an exact sum, because the jump may score other tricks besides the flip.
    EXPECT_GE(r.coins, 10) << "a back flip is ten coins at the landing";
    EXPECT_EQ(scenes::FormatStuntTest({.car = 3,
                                       .tricks = "BACK FLIP, BIG JUMP",
                                       .airtime = 1.6f,
                                       .coins = 32,
                                       .landed = true,
                                       .upright = true}),
              "stunt-test car 3: BACK FLIP, BIG JUMP, airtime 1.60 s, coins +32");
    // Fields left out take their defaults: airtime and coins print as zero, and upright stays
    // false, which adds the closing words that the upright car above does not get.
    EXPECT_EQ(scenes::FormatStuntTest({.car = 16, .tricks = "BIG JUMP", .landed = true}),
              "stunt-test car 16: BIG JUMP, airtime 0.00 s, coins +0, not on its wheels");
}
