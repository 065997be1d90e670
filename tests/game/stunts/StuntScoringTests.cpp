/*
 * Checks how turns made in the air become named tricks, points and saved coins at the landing.
 * Most tests take off, report turns to the flip or spin sensor, let time pass until the trick
 * window closes, then land and compare the saved balance with one read beforehand. Trick points
 * and the flight bonus are separate payments into that one balance, so a test either switches the
 * bonus off or counts it into the expected sum. Three tests work below that level: they feed raw
 * markers to a sensor, rotate the car through its rings, or call the pivot's filter directly.
 */
#include <gtest/gtest.h>

#include "engine/rewind/TimeRewindManager.h"
#include "game/stunts/ForwardSpinPos.h"
#include "tests/game/stunts/StuntFixture.h"

using engine::Quat;

namespace {

class StuntScoringTest : public StuntFixture {
protected:
    // The balance is written before the stunt objects are built, so whatever reads it during the
    // build finds 1000 coins. The landing puts the car on the ground before each test body starts.
    void SetUp() override {
        StuntFixture::SetUp();
        engine::PlayerPrefs::SetInt("coins", 1000);
        BuildStunts();
        Land();
    }
};

// Full turns reported to the sensors in one flight: +1 / -1 a turn one way or the other.
struct TrickCase {
    // Zero means that sensor gets no report. Otherwise the sign becomes the bool given to Turn, so
    // +1 is a BACK FLIP for flip and a LEFT SPIN for spin.
    int flip, spin;
    const char* label;
    int points;
};

}  // namespace

TEST_F(StuntScoringTest, TurnsWithinOneWindowMakeOneTrickNamedByTheTable) {
    const TrickCase cases[] = {
        {+1, 0, "BACK FLIP", 100},     {-1, 0, "FORWARD FLIP", 100},    {0, +1, "LEFT SPIN", 75},
        {0, -1, "RIGHT SPIN", 75},     {-1, -1, "NIGHTMARE FLIP", 300}, {-1, +1, "POP FLIP", 300},
        {+1, -1, "GAZELLE FLIP", 300}, {+1, +1, "DRAGON FLIP", 300},
    };
    flight->setEnabled(false);  // the flights' own bonus is another test's
    for (const TrickCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Read again for each case, because the coins of the earlier cases stay in the balance.
        int before = SavedCoins();
        Fly();
        if (c.flip) Turn(*flipSensor, c.flip > 0);
        FlyFor(0.1f);  // still inside the window the first report opened
        if (c.spin) Turn(*spinSensor, c.spin > 0);
        // Lets the window run out. The trick is named and scored only then, so both checks come
        // before the landing, which pays the score and zeroes it.
        FlyFor(0.3f);
        EXPECT_EQ(scorer->flightTricks(), c.label);
        EXPECT_EQ(scorer->score, c.points);
        Land();
        // The division drops the remainder: 75 points pay 7 coins, 100 pay 10 and 300 pay 30.
        EXPECT_EQ(SavedCoins(), before + c.points / 10)
            << "a coin for every ten trick points at the landing";
        EXPECT_EQ(scorer->score, 0);
    }
}

TEST_F(StuntScoringTest, TwoFlipsInOneFlightShowARunningTotalAndPayTogether) {
    flight->setEnabled(false);
    int before = SavedCoins();
    Fly();
    Turn(*flipSensor, true);
    // Long enough to close the first window, so the second flip becomes a trick of its own instead
    // of joining the first.
    FlyFor(0.4f);
    Turn(*flipSensor, true);
    FlyFor(0.4f);
    using Label = std::pair<std::string, std::string>;
    std::vector<Label> labels = TrickLabels();
    // Sorted by the points text so that the order in which the labels are found does not matter.
    // Comparing as text works here because both numbers have three digits.
    std::sort(labels.begin(), labels.end(),
              [](const Label& a, const Label& b) { return a.second < b.second; });
    // The second label shows the sum so far, 100 + 100, not the worth of its own flip.
    EXPECT_EQ(labels, (std::vector<Label>{{"BACK FLIP", "100"}, {"BACK FLIP", "200"}}));
    engine::LogCapture log;
    Land();
    EXPECT_TRUE(log.contains("SPAWN SCORE 200"));
    EXPECT_EQ(SavedCoins(), before + 20);
}

TEST_F(StuntScoringTest, AFlipStillInItsWindowAtTheLandingIsLostAndOnTheGroundNothingCounts) {
    flight->setEnabled(false);
    int before = SavedCoins();
    Fly();
    Turn(*flipSensor, true);
    FlyFor(0.1f);
    Land();
    // Twenty more frames show that the cut-off flip is not named or paid late either.
    RunFrames(20);
    EXPECT_EQ(scorer->flightTricks(), "");
    EXPECT_EQ(SavedCoins(), before);
    // Reported with the wheels down: never a trick.
    Turn(*spinSensor, false);
    // The flag is checked as well as the score: a report remembered on the ground could otherwise
    // turn into a trick during the next flight.
    RunFrames(20);
    EXPECT_FALSE(scorer->rightBarrel);
    EXPECT_EQ(scorer->score, 0);
}

TEST_F(StuntScoringTest, ABigJumpWithAFlipPaysItsTrickCoinsAndTheFlightBonusItsOwn) {
    // Set below the 2 s flight that follows, so the jump is sure to count as a big one.
    scorer->bigJumpTime = 1.5f;
    int before = SavedCoins();
    Fly();
    Turn(*flipSensor, true);
    FlyFor(2.0f);
    // The flight earns ten points a second, so 2.0 s make 20.
    EXPECT_EQ(flight->bonusText->text, "FLIGHT BONUS: 20");
    Land();
    std::vector<std::pair<std::string, std::string>> labels = TrickLabels();
    // The label holds the running total, 100 for the flip plus 50 for the jump. It is searched for
    // because its place in the list is not fixed.
    EXPECT_NE(std::find(labels.begin(), labels.end(),
                        std::pair<std::string, std::string>{"BIG JUMP", "150"}),
              labels.end());
    EXPECT_EQ(scorer->flightTricks(), "BACK FLIP, BIG JUMP");
    // The flight bonus is settled in the frames after the landing, not inside it.
    RunFrames(2);
    EXPECT_EQ(flight->lastPayout(), 20);
    EXPECT_EQ(flight->bonusText->text, "");
    // 150 trick points give 15 coins, while the 20 flight points are paid one for one.
    EXPECT_EQ(SavedCoins(), before + 15 + 20);
    EXPECT_EQ(drift->allScore, SavedCoins()) << "in free ride the coin label shows the balance";
}

TEST_F(StuntScoringTest, ComingDownOnTheRoofLosesTheFlightsTrickPoints) {
    flight->setEnabled(false);
    struct Case {
        const char* how;
        Quat rotation;
        // On its wheels the car keeps 100 for the flip and gains 50 for the big jump, which is 15
        // coins; the other two attitudes lose both.
        int coins;  // trick coins at the landing
    };
    for (const Case& c :
         {Case{"on its wheels", {}, 15}, Case{"on its roof", Quat::Euler(0, 0, 180), 0},
          Case{"on its side", Quat::Euler(0, 0, 100), 0}}) {
        SCOPED_TRACE(c.how);
        int before = SavedCoins();
        Fly();
        Turn(*flipSensor, true);
        FlyFor(2.0f);  // the back flip is shown, and it is a big jump's air time
        // Proves there are points to lose before the drop. The big jump is not in them yet, since
        // it is added only at the landing.
        ASSERT_EQ(scorer->score, 100);
        // Dropped from 3 m at the given attitude onto the ground.
        car->transform().SetPositionAndRotation(rest + engine::Vec3{0, 3, 0}, c.rotation);
        car->isKinematic = false;
        car->setVelocity({0, -6, 0});
        for (int i = 0; i < 60 && controller->groundedAll; ++i) Frame();
        RunFrames(30);  // on the roof: no air time, no tricks, until the wheels are down
        // Every case ends with the wheels down, so points that were merely held back while the car
        // lay on its roof would be paid here and fail the check.
        Land();
        RunFrames(2);
        EXPECT_EQ(SavedCoins() - before, c.coins);
        EXPECT_EQ(scorer->score, 0);
    }
}

TEST_F(StuntScoringTest, ShortHopsCarryTheirFlightPointsIntoTheNextFlight) {
    int before = SavedCoins();
    Fly();
    FlyFor(0.6f);
    // Six flight points are too few to be shown or paid, but they are not dropped: the next hop's
    // six bring the total to 12, which is both shown and paid.
    EXPECT_EQ(flight->bonusText->text, "");
    Land();
    RunFrames(2);
    EXPECT_EQ(SavedCoins(), before) << "six points are not paid";
    Fly();
    FlyFor(0.6f);
    EXPECT_EQ(flight->bonusText->text, "FLIGHT BONUS: 12");
    Land();
    RunFrames(2);
    EXPECT_EQ(SavedCoins(), before + 12);
}

TEST_F(StuntScoringTest, WhileTimeRunsBackNoTrickCountsAndTheFlightBonusIsPaidAtOnce) {
    int before = SavedCoins();
    Fly();
    FlyFor(1.5f);
    rewindPackage->Time_Scale = 0;  // the rewind holds the car
    Turn(*flipSensor, true);
    RunFrames(20);
    EXPECT_FALSE(scorer->backwardFlip);
    EXPECT_EQ(scorer->flightTricks(), "");
    // Paid without any landing: 1.5 s in the air are 15 flight points, and the flip reported
    // during the rewind adds nothing.
    EXPECT_EQ(SavedCoins(), before + 15);
    rewindPackage->Time_Scale = 1;
}

TEST_F(StuntScoringTest, OutsideFreeRideStuntCoinsGoToTheBalanceNotTheDriftScore) {
    // Builds the stunts again with free ride off, replacing the set made in SetUp, so the car has
    // to be landed again as well.
    BuildStunts(false);
    Land();
    drift->allScore = 4321;  // the run's drift points
    int before = SavedCoins();
    Fly();
    Turn(*flipSensor, false);
    FlyFor(1.2f);
    Land();
    RunFrames(2);
    // The forward flip's 100 points give 10 coins and 1.2 s of flight give 12.
    EXPECT_EQ(SavedCoins(), before + 10 + 12);
    EXPECT_EQ(drift->allScore, 4321);
}

// Markers rising from 1 to 4 count as a backward turn and falling from 4 to 1 as a forward one,
// decided when CHECK is reached. A step back on the way does no harm if the turn is still
// completed, as in 1 2 1 2 3 4.
TEST(SpinCheckTest, MarkerSequencesCountFullTurnsEvenAfterAReversal) {
    struct Case {
        std::vector<const char*> markers;
        bool backward, forward;
    };
    const Case cases[] = {
        {{"1", "2", "3", "4", "CHECK"}, true, false},
        {{"1", "2", "1", "2", "3", "4", "CHECK"}, true, false},
        {{"4", "3", "2", "1", "CHECK"}, false, true},
        {{"4", "3", "4", "3", "2", "1", "CHECK"}, false, true},
        {{"1", "2", "3", "CHECK"}, false, false},       // three quarters and back
        {{"1", "2", "3", "2", "CHECK"}, false, false},  // back from three quarters
        {{"4", "3", "2", "3", "CHECK"}, false, false},
        {{"2", "3", "4", "1", "CHECK"}, false, false},  // a count starts only at "1" or "4"
        {{"4", "3", "2", "CHECK", "4", "3", "2", "1", "CHECK"}, false, true},
    };
    for (const Case& c : cases) {
        // A new scorer for each case, since a flag raised by one sequence would still be up in the
        // next.
        engine::World world;
        auto* scorer = engine::GameObject::Create("MoveOn")->AddComponent<tricks>();
        auto* sensor = engine::GameObject::Create("FlipSensor")->AddComponent<ForwardSpinCheck>();
        sensor->trick = scorer;
        std::string seq;
        for (const char* m : c.markers) {
            sensor->MarkerEntered(m);
            seq += std::string(m) + " ";
        }
        EXPECT_EQ(scorer->backwardFlip, c.backward) << seq;
        EXPECT_EQ(scorer->forwardFlip, c.forward) << seq;
        // CHECK clears the count whether or not a turn was completed. In the last case the failed
        // 4 3 2 must leave nothing behind, so that the following 4 3 2 1 counts as one whole turn.
        EXPECT_EQ(sensor->flipValue, 0) << seq;
    }
}

TEST_F(StuntScoringTest, TheRingsTellAFlipFromASpinWhicheverWayTheCarHeads) {
    struct Case {
        float heading;
        // Gives the rotation after so many degrees in the car's own frame. It is a plain function
        // pointer, so the lambdas below capture nothing and are converted with a leading +.
        Quat (*turn)(float deg);
        const char* log;
        const char* trick;
    };
    // Nose up is a back flip; the roof going over to the left a left spin.
    auto noseUp = [](float d) { return Quat::AngleAxis(-d, engine::Vec3::right()); };
    auto rollLeft = [](float d) { return Quat::AngleAxis(d, engine::Vec3::forward()); };
    auto noseDown = [](float d) { return Quat::AngleAxis(d, engine::Vec3::right()); };
    const Case cases[] = {
        {0, +noseUp, "BACKWARD FLIP", "BACK FLIP"},
        {90, +noseUp, "BACKWARD FLIP", "BACK FLIP"},
        {225, +noseDown, "FORWARD FLIP", "FORWARD FLIP"},
        {90, +rollLeft, "LEFT BARREL", "LEFT SPIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trick) + " heading " + std::to_string(int(c.heading)));
        Quat heading = Quat::AngleAxis(c.heading, engine::Vec3::up());
        car->transform().SetPositionAndRotation({0, 0.6f, 0}, heading);
        RunFrames(30);  // on the ground: the rings take this heading
        engine::LogCapture log;
        // Small steps carry the car past each marker in turn. The last pose is 366 degrees, just
        // beyond the full turn.
        for (float d = 0; d <= 370; d += 6) {
            // The turn is applied first and the heading after it, which keeps the turn on the
            // car's own axes. The other way round, a nose-up turn at heading 90 would become a
            // roll.
            Fly(heading * c.turn(d));
        }
        FlyFor(0.3f);
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_EQ(scorer->flightTricks(), c.trick);
        Land();
    }
}

// With forward set, only the turn about the right axis is kept, otherwise only the one about the
// forward axis; a 50 degree pitch read for roll therefore gives no rotation at all. A 180 degree
// roll has the quaternion (0, 0, 1, 0), whose x and w are both zero, so no pitch can be read from
// it and the previous pivot is returned.
TEST(ForwardSpinPosTest, ThePivotKeepsOneTurnAndHoldsWhereThereIsNoneToRead) {
    Quat previous = Quat::AngleAxis(30, engine::Vec3::right());
    struct Case {
        Quat car;
        bool forward;
        Quat kept;
    };
    const Case cases[] = {
        {Quat::AngleAxis(50, engine::Vec3::right()), true,
         Quat::AngleAxis(50, engine::Vec3::right())},
        {Quat::AngleAxis(50, engine::Vec3::right()), false, {}},
        {Quat::AngleAxis(-70, engine::Vec3::forward()), false,
         Quat::AngleAxis(-70, engine::Vec3::forward())},
        // Upside down by a roll: no pitch to keep, the pivot stays as it was.
        {Quat::AngleAxis(180, engine::Vec3::forward()), true, previous},
    };
    for (const Case& c : cases) {
        Quat k = ForwardSpinPos::Kept(c.car, c.forward, previous);
        // Compared by angle because a quaternion and its negative are the same rotation.
        EXPECT_LT(engine::Angle(k, c.kept), 0.1f);
        EXPECT_NEAR(engine::Dot(k, k), 1.0f, 1e-5f);
    }
}
