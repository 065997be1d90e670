// The race manager: ranking, laps, the clock and its failure, the finish with
// its rewards, records and the next card.
#include "engine/ui/RectTransform.h"
#include "game/drive/DriftAmount.h"
#include "tests/game/racing/RaceFixture.h"

using engine::PlayerPrefs;

namespace {

class RaceManager : public RaceFixture {
protected:
    using GameObject = engine::GameObject;
    // A level of the task, past its countdown, with every car's progress frozen.
    void StartFrozen(races::Task task, int laps = 1) {
        BuildLevel(Plan(task, laps));
        coinLabel = drive.services.drift->driftCoins;
        RunToGo();
        FreezeProgress();
    }
    engine::Ref<engine::ui::Text> coinLabel;  // the driving screen's
    GameObject* CompletePanelChild(const char* name) const {
        engine::Transform* t = pause->completeRaceUI->transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(RaceManager, RanksByProgressAndTiesTakeTheLowerPlace) {
    struct Case {
        std::vector<float> opponents;
        float player;
        std::vector<int> places;  // the opponents'
        const char* label;        // the player's
        bool playerFinished = false;
    };
    const Case cases[] = {
        {{4, 3, 2, 1}, 5, {2, 3, 4, 5}, "1/5"},
        {{4, 3, 2, 1}, 2.5f, {1, 2, 4, 5}, "3/5"},
        {{0.5f, 3, 2, 1}, 0.2f, {4, 1, 2, 3}, "5/5"},
        // Equal progress: both show the lower of the two places.
        {{3, 2, 2, 1}, 4, {2, 4, 4, 5}, "1/5"},
        {{3, 2, 1, 0}, 2, {1, 3, 4, 5}, "3/5"},
        // A finished opponent ranks ahead of everyone still racing.
        {{5002, 9, 8, 7}, 10, {1, 3, 4, 5}, "2/5"},
        // So does a finished player, ahead of an opponent that finished after.
        {{5001.9f, 9, 8, 7}, 11.95f, {2, 3, 4, 5}, "1/5", true},
    };
    StartFrozen(races::Task::Race);
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 4; ++i) race->cars[i]->PositionScore = c.opponents[i];
        tracker->PositionScore = c.player;
        tracker->finishedRace = c.playerFinished;
        Frame();
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(race->cars[i]->position, c.places[i]) << c.label << " opponent " << i;
        EXPECT_EQ(TextOf(race->playerPlaceText), c.label);
        EXPECT_EQ(tracker->position, std::stoi(c.label));
    }
}

TEST_F(RaceManager, TheSecondLapBeginsPastTheLapValueAndTheLabelOnlyEverSaysTwoOfTwo) {
    StartFrozen(races::Task::Race, 2);
    EXPECT_TRUE(race->hasLaps);
    EXPECT_EQ(TextOf(race->playerLapText), "1/2");
    tracker->PositionScore = race->lapOnValue;  // at it is not past it
    Frame();
    EXPECT_EQ(race->playerLap, 1);
    EXPECT_EQ(TextOf(race->playerLapText), "1/2");
    for (float past : {race->lapOnValue + 0.01f, race->lapOnValue + 5, race->winScore - 0.1f}) {
        tracker->PositionScore = past;
        Frame();
        EXPECT_EQ(race->playerLap, 2);
        EXPECT_EQ(TextOf(race->playerLapText), "2/2");
    }
}

struct PlaceCase {
    int place;
    int reward;
    const char* label;
    bool won;
};
class RewardsPerPlace : public RaceManager, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(RewardsPerPlace, PaysThePlacesCoinsAndOnlyAWinOpensTheNextCard) {
    const PlaceCase& c = GetParam();
    PlayerPrefs::SetInt(Keys::coins, 1000);
    StartFrozen(races::Task::Race);
    tracker->position = static_cast<float>(c.place);
    race->RaceFinishing();
    EXPECT_EQ(Coins(), 1000 + c.reward);
    EXPECT_EQ(TextOf(race->placeText), c.label);
    EXPECT_EQ(TextOf(race->farmedCreditsText), "+" + std::to_string(c.reward));
    EXPECT_TRUE(race->farmedCreditsText->gameObject().activeInHierarchy() ||
                !pause->completeRaceUI->activeInHierarchy());
    EXPECT_TRUE(race->farmedCreditsText->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(PlayerPrefs::HasKey(Keys::levelN(1)), c.won);
    EXPECT_EQ(CompletePanelChild("Next")->activeSelf(), c.won);
    // The driving screen's coin label shows the new balance.
    Frame();
    EXPECT_EQ(TextOf(coinLabel), std::to_string(1000 + c.reward));
    // A second finish pays nothing more.
    race->RaceFinishing();
    EXPECT_EQ(Coins(), 1000 + c.reward);
}

INSTANTIATE_TEST_SUITE_P(
    Places, RewardsPerPlace,
    ::testing::Values(PlaceCase{1, 500, "1st", true}, PlaceCase{2, 350, "2nd", false},
                      PlaceCase{3, 175, "3rd", false}, PlaceCase{4, 100, "4th", false},
                      PlaceCase{5, 50, "5th", false}, PlaceCase{6, 0, "", false}));

TEST_F(RaceManager, ALostRaceMovesRestartAndMenuToTheFailureScreensPlaces) {
    StartFrozen(races::Task::Race);
    tracker->position = 2;
    race->RaceFinishing();
    auto at = [](GameObject* go) {
        return go->GetComponent<engine::ui::RectTransform>()->anchoredPosition;
    };
    engine::Transform& failed = race->FailedUI->transform();
    EXPECT_EQ(at(CompletePanelChild("Restart")), at(&failed.Find("Menu (1)")->gameObject()));
    EXPECT_EQ(at(CompletePanelChild("Menu")), at(&failed.Find("Respawn (1)")->gameObject()));
}

// A drift or a time task's finish: the reward, the level's own record (kept
// only when better) and the next card. Levels 2 and 3 play in scenes 3 and 5;
// the first level's records (scene 2) must stay as they were.
struct RecordCase {
    races::Task task;
    int level;        // Config.mapNumber
    const char* key;  // the level's record
    float stored;     // -1: no record yet
    float result;     // the drift score, or the time
    float kept;
    const char* highscore;  // "" when the new-record badge shows instead
    int reward;
    bool passed;
};
class TaskFinish : public RaceManager, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(TaskFinish, PaysAndKeepsTheLevelsBestRecordOnly) {
    const RecordCase& c = GetParam();
    const bool drift = c.task == races::Task::Drift;
    const std::string otherLevels = drift ? "drift2" : "time2";
    Config::mapNumber = c.level;
    PlayerPrefs::SetInt(Keys::coins, 1000);
    PlayerPrefs::SetFloat(otherLevels, 7);
    if (drift) PlayerPrefs::SetInt(otherLevels, 7);
    if (c.stored >= 0 && drift) PlayerPrefs::SetInt(c.key, static_cast<int>(c.stored));
    if (c.stored >= 0 && !drift) PlayerPrefs::SetFloat(c.key, c.stored);
    StartFrozen(c.task);
    if (drift) {
        // The run's drift total, as the drift scorer keeps it and hands it on.
        drive.services.drift->allScore = static_cast<int>(c.result);
        race->driftScore = static_cast<int>(c.result);
    } else {
        race->timer = c.result;
    }
    race->RaceFinishing();
    EXPECT_EQ(Coins(), 1000 + c.reward);
    if (drift) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), static_cast<int>(c.kept));
        EXPECT_EQ(PlayerPrefs::GetInt(otherLevels), 7);
        EXPECT_EQ(TextOf(race->scoreText), "Your score: " + std::to_string(int(c.result)));
        EXPECT_FALSE(race->DriftingUI->activeSelf());
    } else {
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(c.key), c.kept);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(otherLevels), 7);
        EXPECT_EQ(TextOf(race->scoreText), "Your Time: " + CarsPositions::TimeText(c.result));
    }
    bool badge = std::string(c.highscore).empty();
    EXPECT_EQ(race->newHighscoreText->activeSelf(), badge);
    if (!badge) {
        EXPECT_EQ(TextOf(race->highscoreText), c.highscore);
    }
    EXPECT_EQ(PlayerPrefs::HasKey(Keys::levelN(c.level)), c.passed);
    EXPECT_EQ(CompletePanelChild("Next")->activeSelf(), c.passed);
    Frame();
    EXPECT_EQ(TextOf(coinLabel), std::to_string(1000 + c.reward));
}

constexpr races::Task kDrift = races::Task::Drift, kTime = races::Task::Time;
INSTANTIATE_TEST_SUITE_P(
    Records, TaskFinish,
    ::testing::Values(
        RecordCase{kDrift, 2, "drift3", 5000, 4321, 5000, "Highscore: 5000", 432, true},
        RecordCase{kDrift, 2, "drift3", 4321, 4321, 4321, "Highscore: 4321", 432, true},
        RecordCase{kDrift, 2, "drift3", 4000, 4321, 4321, "", 432, true},
        RecordCase{kDrift, 2, "drift3", -1, 4321, 4321, "", 432, true},
        // The task asks for 1000 points.
        RecordCase{kDrift, 2, "drift3", -1, 999, 999, "", 99, false},
        RecordCase{kTime, 3, "time5", 80.0f, 67.5f, 67.5f, "", 682, true},
        RecordCase{kTime, 3, "time5", 60.0f, 67.5f, 60.0f, "Highscore: 01:00.0", 682, true},
        RecordCase{kTime, 3, "time5", 67.5f, 67.5f, 67.5f, "Highscore: 01:07.5", 682, true},
        RecordCase{kTime, 3, "time5", -1, 59.96f, 59.96f, "", 690, true},
        // Past 750 s the reward lowers the balance; a time task reached is passed.
        RecordCase{kTime, 3, "time5", -1, 800, 800, "", -50, true}));

class ClockRunsOut : public RaceManager, public ::testing::WithParamInterface<races::Task> {};

TEST_P(ClockRunsOut, FailsTheLevelAndALaterFinishDoesNothing) {
    const races::Task task = GetParam();
    const bool drift = task == races::Task::Drift;
    PlayerPrefs::SetInt(Keys::coins, 1000);
    races::LevelPlan plan = Plan(task);
    plan.driftTime = 1;
    plan.timeLimit = 1;
    BuildLevel(plan);
    RunToGo();
    // The clock runs from "go" only.
    EXPECT_NEAR(race->timer, drift ? 1 : 0, 0.05f);
    RunSeconds(0.6f);  // 0.75 s of play at the pace of 1.25
    EXPECT_FALSE(race->failedMap);
    RunSeconds(0.4f);
    Frame();
    ASSERT_TRUE(race->failedMap);
    EXPECT_EQ(race->timer, drift ? 0 : 1);
    EXPECT_TRUE(Active(race->FailedUI));
    EXPECT_FALSE(Active(race->AllUI));
    EXPECT_EQ(tracker->car->handbrakeInput, 1);
    EXPECT_TRUE(tracker->car->AIController);
    // Reaching the finish afterwards pays nothing and opens no finish panel.
    race->driftScore = 5000;
    tracker->passedWay = static_cast<int>(race->winScore) + 2;
    RunSeconds(2);
    EXPECT_FALSE(tracker->finishedRace);
    EXPECT_FALSE(race->finishedMap);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey(Keys::levelN(1)));
    EXPECT_FALSE(Active(pause->completeRaceUI));
}

INSTANTIATE_TEST_SUITE_P(Tasks, ClockRunsOut,
                         ::testing::Values(races::Task::Drift, races::Task::Time),
                         [](const auto& info) { return races::TaskName(info.param); });

TEST_F(RaceManager, TheClocksAsThePlayerReadsThem) {
    struct Case {
        float seconds;
        const char* time;       // the time task's clock
        const char* countdown;  // the drift task's clock
    };
    const Case cases[] = {
        {0, "00:00.0", "00:00"},
        {67.5f, "01:07.5", "01:07"},
        {67.9f, "01:07.9", "01:07"},
        {75.4f, "01:15.4", "01:15"},
        // Rounded once to tenths before minutes and seconds are split.
        {59.96f, "01:00.0", "00:59"},
        {119.96f, "02:00.0", "01:59"},
        {-3, "00:00.0", "00:00"},
        {3600.04f, "60:00.0", "60:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CarsPositions::TimeText(c.seconds), c.time) << c.seconds;
        EXPECT_EQ(CarsPositions::CountdownText(c.seconds), c.countdown) << c.seconds;
    }
}

TEST_F(RaceManager, TheDriftTasksFinishCountsThePendingDriftOnce) {
    StartFrozen(races::Task::Drift);
    DriftAmount& drift = *drive.services.drift;
    EXPECT_EQ(drift.manager.get(), race);
    drift.allScore = 1200;
    drift.addScore = 345.7f;
    race->RaceFinishing();
    EXPECT_EQ(race->driftScore, 1545);
    EXPECT_EQ(drift.allScore, 1545);
    // Paid: a later bank or finish does not count these points again.
    EXPECT_EQ(drift.addScore, 0);
    drift.FinishingRace();
    EXPECT_EQ(drift.allScore, 1545);
}

TEST_F(RaceManager, TheTrackersFinishReportsToTheManagerAndTheController) {
    PlayerPrefs::SetInt(Keys::coins, 0);
    BuildLevel(Plan(races::Task::Race));
    RunToGo();
    for (auto& c : race->cars) c->setEnabled(false);
    // One waypoint short of the line, then the line itself.
    tracker->passedWay = static_cast<int>(race->winScore + 0.5f) - 1;
    tracker->nWay = 0;
    tracker->target = race->wayholder->objectAt(0);
    engine::Transform& car = tracker->transform();
    car.SetPositionAndRotation(
        race->wayholder->objectAt(0)->transform().position() + engine::Vec3{0, 0.6f, 0},
        car.rotation());
    for (int i = 0; i < 10 && !tracker->finishedRace; ++i) Frame();
    ASSERT_TRUE(tracker->finishedRace);
    EXPECT_TRUE(race->finishedMap);
    EXPECT_TRUE(tracker->car->AIController);
    EXPECT_EQ(tracker->finishPlace, 1);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(PlayerPrefs::HasKey(Keys::levelN(1)));
    EXPECT_TRUE(pause->finishedRace);
    RunSeconds(1.2f);  // 1.25 s of play later the panel is up
    EXPECT_TRUE(Active(pause->completeRaceUI));
    EXPECT_TRUE(CompletePanelChild("Next")->activeSelf());
}

}  // namespace
