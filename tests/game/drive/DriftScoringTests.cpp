#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/RCC_MobileButtons.h"
#include "game/core/Keys.h"
#include "game/drive/coinsCollected.h"
#include "tests/game/drive/DriveEffectsFixture.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {
class DriftScoringTest : public DriveEffectsFixture {};

// A missing key reads as -1, so it cannot be confused with a balance of zero.
int Coins() {
    return PlayerPrefs::GetInt(Keys::coins, -1);
}
}  // namespace

TEST_F(DriftScoringTest, ABankedDriftPaysCoinsOnlyInFreeRideProper) {
    // The same 1234.9 pending points are banked in each mode. Free ride pays a tenth with the
    // fraction dropped, 123, and adds it to the saved coins. The other modes add the whole 1234 to
    // the score and leave the coins alone.
    struct Case {
        const char* mode;
        bool freeRide, multiplayer;
        int allScoreGain, coinsGain;
        const char* popup;
    } cases[] = {
        {"free ride", true, false, 123, 123, "123"},
        {"a race or drift task", false, false, 1234, 0, "1234"},
        // A carousel level runs with freeRide set too: its points go to the race manager.
        {"a carousel level", true, true, 1234, 0, "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PlayerPrefs::SetInt(Keys::coins, 500);
        BuildDrive(c.freeRide, c.multiplayer);
        UseStandInWheels();
        int before = drift->allScore;
        // Only free ride starts from the 500 saved coins; the other modes count from zero. A
        // non-zero coinsGain serves here as the sign of free ride.
        EXPECT_EQ(before, c.coinsGain ? 500 : 0) << "the balance the scorer starts from";
        engine::LogCapture log;
        PendingDrift(1234.9f);
        LetGoAndBank();
        EXPECT_EQ(drift->allScore - before, c.allScoreGain);
        EXPECT_EQ(Coins() - 500, c.coinsGain);
        // The race manager holds a copy of the running total, which must be kept in step after a
        // bank in each mode.
        EXPECT_EQ(drive.services.race->driftScore, float(drift->allScore));
        EXPECT_EQ(Popups(), std::vector<std::string>{c.popup});
        EXPECT_EQ(log.containsPart("Drift banked: 1234 points"), true);
        EXPECT_EQ(drift->driftCoins->text, std::to_string(drift->allScore));
    }
}

TEST_F(DriftScoringTest, ASlideThatNeverFillsTheMeterBanksNothingAndEmptiesThePendingRefill) {
    BuildDrive(true);
    UseStandInWheels();
    tank->nitroAmount = 0.2f;
    tank->addSpeed = 0;     // what is pending stays pending
    tank->addingNitro = 1;  // a pickup was just taken
    int before = drift->allScore;
    Slide(4);
    RunFrames(10);  // 0.25 s of a 0.8 s fill
    ASSERT_GT(drift->driftAmount, 0);
    ASSERT_LT(drift->driftAmount, 100);
    LetGoAndBank();
    EXPECT_EQ(drift->allScore, before);
    EXPECT_TRUE(Popups().empty());
    // The pending refill is dropped even though no points were banked: letting go of the slide is
    // enough.
    EXPECT_EQ(tank->addingNitro, 0.0f);
}

TEST_F(DriftScoringTest, TooFewSlidingWheelsDoNotCount) {
    BuildDrive(true);
    UseStandInWheels();
    // The field is the least number of sliding wheels that counts. With 3, two wheels leave the
    // meter at zero and three start to fill it.
    drift->driftValue = 3;
    Slide(2);
    RunFrames(20);
    EXPECT_EQ(drift->driftAmount, 0);
    Slide(3);
    RunFrames(20);
    EXPECT_GT(drift->driftAmount, 0);
}

TEST_F(DriftScoringTest, ALongSlideClimbsTheLadderOneLevelAtATimePastEachThreshold) {
    BuildDrive(true);
    UseStandInWheels();
    // Points past which each level shows: its threshold plus the first 100 points
    // ("1X" shows from the first point).
    const std::vector<std::pair<std::string, int>> ladder = {
        {"1X", 0},    {"2X", 600},   {"3X", 1600}, {"4X", 3100},
        {"5X", 5100}, {"6X", 10100}, {"7X", 25100}};
    std::vector<std::pair<std::string, float>> seen;
    Slide(4);
    // Goes beyond 25100 points so that the last level can show. The frame limit ends the loop if
    // points stop coming.
    for (int i = 0; i < 20000 && drift->addScore < 26000; ++i) {
        Frame();
        // Records a level with the points it first appeared at, and only while its label is
        // visible, since a hidden label may still hold old text.
        if (drift->driftXText->gameObject().activeSelf() &&
            (seen.empty() || seen.back().first != Ladder()))
            seen.emplace_back(Ladder(), drift->addScore);
    }
    ASSERT_EQ(seen.size(), ladder.size());
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        EXPECT_EQ(seen[i].first, ladder[i].first);
        EXPECT_GE(seen[i].second, float(ladder[i].second)) << ladder[i].first << " came too early";
        // Points grow in steps from frame to frame, so a level may show a little past its mark;
        // 200 points is the room allowed for that.
        EXPECT_LT(seen[i].second, float(ladder[i].second) + 200) << ladder[i].first << " came late";
    }
    EXPECT_EQ(drift->MultimleScore, 7);
}

// The first case starts on 2X and must step to 3X with the multiplier following. In the second the
// label reads 1X, and the same jump leaves both label and multiplier as they were.
TEST_F(DriftScoringTest, APointJumpPastFifteenHundredMovesOnlyALabelThatReadsTwoX) {
    struct Case {
        const char* label;
        int xScore;
        const char* after;
        int multiplier;
    } cases[] = {{"2X", 2, "3X", 3}, {"1X", 1, "1X", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BuildDrive(false);
        UseStandInWheels();
        PendingDrift(1500);
        Slide(4);
        drift->driftXText->text = c.label;
        drift->xScore = c.xScore;
        drift->MultimleScore = 2;
        // The first 100 points do not count towards the levels: 1500 stands for 1400 and 1700 for
        // 1600, so this one assignment jumps over the 1500 mark.
        drift->addScore = 1700;  // from 1400 earned to 1600 in one frame
        Frame();
        EXPECT_EQ(Ladder(), c.after);
        EXPECT_EQ(drift->MultimleScore, c.multiplier);
    }
}

TEST_F(DriftScoringTest, TheMeterDrainsThreeTimesAsFastAtLevelSevenAsAtLevelOne) {
    BuildDrive(false);
    UseStandInWheels();
    // What one frame of draining takes from a full meter at a level.
    auto drainAt = [&](int level) {
        // Sets up the drift afresh for each level, so both measurements start from a full meter of
        // 100 and the loss can be read as the difference.
        PendingDrift(50);
        drift->xScore = level;
        Frame();
        return 100 - drift->driftAmount;
    };
    float one = drainAt(1), seven = drainAt(7);
    ASSERT_GT(one, 0);
    // The ratio is compared and not the loss itself, so the test holds whatever the basic drain
    // speed and frame time are.
    EXPECT_NEAR(seven / one, 3.0f, 1e-4f) << one << " a frame at 1X, " << seven << " at 7X";
}

TEST_F(DriftScoringTest, AfterABankTheFirstHundredPointsAccrueAtThePreviousMultiplier) {
    BuildDrive(true);
    UseStandInWheels();
    SlideTo(1700);  // 3X
    ASSERT_EQ(drift->MultimleScore, 3);
    LetGoAndBank();
    // Banking resets the level at once but not the multiplier, which is what lets the next drift
    // begin at the old rate.
    EXPECT_EQ(drift->xScore, 1);
    SlideTo(1);  // the meter is full again and the first points come
    float startPoints = drift->addScore;
    Frame();
    float perFrame = drift->addScore - startPoints;
    // One frame's gain is frame time times scoreSpeed times the multiplier. The 3 is left over
    // from the banked drift, although the level is already 1.
    EXPECT_NEAR(perFrame, engine::Time::deltaTime() * drift->scoreSpeed * 3, 1e-3f);
    // Going to 120 crosses the 100-point mark, where the multiplier is brought back in line with
    // the level.
    SlideTo(120);
    Frame();
    EXPECT_EQ(drift->MultimleScore, 1) << "back at 1X once past the first hundred";
    EXPECT_EQ(Ladder(), "1X");
}

TEST_F(DriftScoringTest, ALostDriftShowsItsPointsInTheFailColourAndKeepsNothing) {
    struct Case {
        float points;
        std::vector<std::string> popups;
    } cases[] = {{0, {}}, {812.6f, {"812"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        BuildDrive(true);
        UseStandInWheels();
        int before = drift->allScore;
        PendingDrift(c.points);
        // Starts above the first level so that the reset to 1 can be seen.
        drift->xScore = 4;
        drift->failDrift();
        Frame();
        EXPECT_EQ(Popups(), c.popups);
        EXPECT_EQ(drift->xScore, 1);
        EXPECT_EQ(drift->allScore, before);
        EXPECT_EQ(drift->addText->color, drift->failColor);
    }
}

TEST_F(DriftScoringTest, NoDriftScoresWhileTheRewindPackageIsNotAtOneAndAPendingOneBanksAtOnce) {
    // Covers both a rewind, with a negative scale, and a standstill at zero.
    for (float scale : {-0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        BuildDrive(true);
        UseStandInWheels();
        int before = drift->allScore;
        // The points are earned while the scale is still normal, so there is a pending drift when
        // it changes.
        SlideTo(400);
        rewindPackage->Time_Scale = scale;
        RunFrames(30);
        EXPECT_LT(drift->driftAmount, 100);
        EXPECT_EQ(drift->driftWheel->fillAmount, 0.0f);
        // Read after the meter has dropped below full, then compared 30 frames later to show that
        // no points come in while the wheels still slide.
        float held = drift->addScore;
        RunFrames(30);
        EXPECT_EQ(drift->addScore, held) << "points accrued while rewinding";
        Slide(0);
        Frame();
        Frame();
        EXPECT_TRUE(drift->stopCalculate) << "the pending drift was not banked at once";
        // This is free ride, so the bank is a tenth of the points, cut to a whole number: 405
        // points would add 40.
        EXPECT_EQ(drift->allScore - before, int(held / 10));
        // Puts the normal scale back before the next round builds its drive and slides again.
        rewindPackage->Time_Scale = 1;
    }
}

TEST_F(DriftScoringTest, FinishingARaceAddsThePendingPointsInEveryMode) {
    for (bool freeRide : {true, false}) {
        SCOPED_TRACE(freeRide);
        BuildDrive(freeRide);
        UseStandInWheels();
        int before = drift->allScore;
        SlideTo(300);
        // Read before the race is finished, so the check does not depend on what the call leaves
        // in the field.
        float points = drift->addScore;
        drift->FinishingRace();
        // Unlike a bank in free ride, finishing adds the points in full, with no division by ten,
        // in both modes.
        EXPECT_EQ(drift->allScore - before, int(points));
        EXPECT_EQ(drive.services.race->driftScore, float(drift->allScore));
        EXPECT_TRUE(drift->stopCalculate);
    }
}

TEST_F(DriftScoringTest, ACorruptSavedBalanceIsLoggedAndStartsAtZero) {
    // The bad balance and the log capture are both in place before the drive is built, because
    // that is when the value is read and reported. A negative number of coins must not be carried
    // on as the score.
    PlayerPrefs::SetInt(Keys::coins, -40);
    engine::LogCapture log;
    BuildDrive(true);
    EXPECT_EQ(drift->allScore, 0);
    EXPECT_TRUE(log.containsPart("coins"));
}

TEST_F(DriftScoringTest, TheRealCarsHandbrakeSlideFillsTheMeterThroughTheSpawnersWheels) {
    BuildDrive(true);
    auto* car = spawner->currentCar.get();
    ASSERT_NE(car, nullptr);
    // Index 3 is the last of the four wheels, so a spawner that handed over too few would be
    // noticed here.
    ASSERT_TRUE(drift->wheels[3]) << "the spawner did not hand the wheels over";
    // Up to speed, then a handbrake turn.
    auto* input = GameObject::Find("MobileInput");
    ASSERT_NE(input, nullptr);
    auto* buttons = input->GetComponent<engine::RCC_MobileButtons>();
    // The buttons hold their input source through a base type; the cast gets at Press, and the
    // assertion stops the test if another kind of source is in use.
    auto held = std::dynamic_pointer_cast<engine::HeldControls>(buttons->source);
    ASSERT_TRUE(held);
    held->Press("gas");
    RunSeconds(3);
    held->Press("handbrake");
    held->Press("left");
    // Keeps the highest reading, because the meter can drain again before the 150 frames are over.
    float fullest = 0;
    for (int i = 0; i < 150; ++i) {
        Frame();
        fullest = std::max(fullest, drift->driftAmount);
    }
    EXPECT_GT(fullest, 50) << "the slide hardly moved the meter";
}

TEST_F(DriftScoringTest, TheStarCountSitsAtTheAnchorForItsDigits) {
    BuildDrive(true);
    auto* counter = world().FindObjectOfType<coinsCollected>(true);
    ASSERT_NE(counter, nullptr);
    struct Case {
        // The anchor index is the number of digits less one, up to 3. So 99 uses anchor 1 and 100
        // uses 2, while 123456 stays at 3 like every count from 1000 up.
        int stars, anchor;
    } cases[] = {{9, 0}, {10, 1}, {99, 1}, {100, 2}, {999, 2}, {1000, 3}, {123456, 3}};
    auto rectOf = [](const engine::ui::Text& t) {
        return t.gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition;
    };
    for (const Case& c : cases) {
        Config::stars = c.stars;
        Frame();
        EXPECT_EQ(counter->texto->text, std::to_string(c.stars));
        // Compares with where the anchor object is and not with fixed numbers, so moving the
        // anchors in the layout does not break the test.
        engine::Vec2 at = rectOf(*counter->texto),
                     want = rectOf(*counter->pos[std::size_t(c.anchor)]);
        EXPECT_EQ(at.x, want.x) << c.stars << " stars";
        EXPECT_EQ(at.y, want.y) << c.stars << " stars";
    }
}

TEST_F(DriftScoringTest, APopupRisesFadesAndIsGone) {
    BuildDrive(true);
    UseStandInWheels();
    // The points are cut to a whole number for display, 250.7 to 250.
    drift->spawnScore(250.7f);
    ASSERT_EQ(Popups(), std::vector<std::string>{"250"});
    // The raw pointer is used only while the popup lives; once the time below has run, the test
    // goes by the list of popups instead.
    engine::GameObject* popup = GameObject::Find("DriftScore popup");
    auto* rect = popup->GetComponent<engine::ui::RectTransform>();
    float y0 = rect->anchoredPosition.y;
    RunFrames(20);
    EXPECT_GT(rect->anchoredPosition.y, y0);
    EXPECT_LT(popup->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
    RunSeconds(1.5f);
    EXPECT_TRUE(Popups().empty());
}
