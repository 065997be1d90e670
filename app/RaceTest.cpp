/*
 * Runs one carousel level without a player and prints how it ended. Advance is a state machine
 * meant to be called repeatedly: it waits for the menu or for a script to start the level, waits
 * for the race to load, and then leaves countdown, race and the opponents' finish to watchRace.
 * Results gather in members along the way and report prints them. StopAtTheFrameLimit and Abandon
 * are the early endings, and once any ending has been reached those two do nothing.
 */
#include "app/RaceTest.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/menus/MainMenu.h"
#include "game/racing/CarsPositions.h"
#include "game/racing/RaceLevel.h"
#include "game/racing/RaceNames.h"
#include "game/racing/TorviAI.h"
#include "game/racing/playerPosition.h"

namespace {

// Game seconds the opponents get to finish once the player is through.
constexpr float kOpponentsGrace = 120;
// The race-complete panel comes up 1.25 s after the player's finish: the test
// ends no sooner, so its last frame shows the panel.
constexpr float kFinishPanelShown = 1.5f;

// Start, finish and grace times all come from this one clock, so their differences can be
// compared.
float now() {
    return engine::Time::time();
}

}  // namespace

RaceTest::RaceTest(engine::World& world, int level, bool fromTheMenu)
    : world_(world), level_(level), fromTheMenu_(fromTheMenu) {}

// Gives null until the level object exists and carries a RaceLevel. The handle is kept once found,
// so the search by name runs only while it is empty.
RaceLevel* RaceTest::raceLevel() {
    if (!levelObject_)
        if (engine::GameObject* go = engine::GameObject::Find(racing::kLevelObject))
            levelObject_ = go->GetComponent<RaceLevel>();
    return levelObject_.get();
}

void RaceTest::Advance() {
    switch (phase_) {
        case Phase::Menu:
            if (fromTheMenu_) {
                // The script taps the level's card; the test picks the level up once it is there.
                if (!raceLevel()) break;
                // A script may tap any card, so the level that really started is compared with the
                // one asked for before its result could be reported under the wrong number.
                if (Config::mapNumber != level_) {
                    engine::Debug::LogError("race-test: the script started level " +
                                            std::to_string(Config::mapNumber) + ", not " +
                                            std::to_string(level_));
                    Abandon();
                    break;
                }
                engine::Debug::Log("race-test: level " + std::to_string(level_) +
                                   " started from the menu");
                phase_ = Phase::Loading;
                // Tries the loading step in the same call, in case the race is already there. The
                // nested call can't recurse further, because the Loading phase never calls
                // Advance.
                Advance();
                break;
            }
            // The menu is up once the first visit's consent flow is through.
            if (MainMenu::Instance && MainMenu::MenuOnce) startLevel();
            break;
        case Phase::Loading:
            if (RaceLevel* level = raceLevel(); level && level->race) {
                // The race's list holds only the opponents, so the player is added: 5 opponents
                // make 6 cars.
                cars_ = static_cast<int>(level->race->cars.size()) + 1;
                // -1 marks an opponent that has not finished; any value from 0 up is a finish
                // time.
                opponentTimes_.assign(level->race->cars.size(), -1);
                phase_ = Phase::Countdown;
            }
            break;
        case Phase::Countdown:
        case Phase::Racing:
        case Phase::Opponents:
            watchRace();
            break;
        case Phase::Done:
            break;
    }
}

void RaceTest::startLevel() {
    // As the level's card starts it: the level number, then the play of its card.
    // The district fly-over of a run's first drive is taken as seen.
    Config::wasPreview = true;
    Config::mapNumber = level_;
    // Cards count from 0 and levels from 1, so level 1 plays card 0.
    MainMenu::Instance->PlayN(level_ - 1);
    engine::Debug::Log("race-test: level " + std::to_string(level_) + " started");
    phase_ = Phase::Loading;
}

void RaceTest::watchRace() {
    // The whole chain is looked up and checked on every call, since the test can't go on without
    // any one of the three.
    RaceLevel* level = raceLevel();
    CarsPositions* race = level ? level->race.get() : nullptr;
    playerPosition* tracker = race ? race->playerPos.get() : nullptr;
    if (!level || !race || !tracker) {
        engine::Debug::LogError("race-test: the level lost its race");
        Abandon();
        return;
    }
    if (phase_ == Phase::Countdown) {
        // The clock starts at the first call that finds the wait over, so times are measured from
        // the go and not from loading.
        if (race->waitAfterStart) return;
        goTime_ = now();
        if (!level->TakeThePlayersWheel()) {
            engine::Debug::LogError("race-test: the level has no player car to drive");
            Abandon();
            return;
        }
        engine::Debug::Log("race-test: go; the computer drives the player's car");
        phase_ = Phase::Racing;
    }
    for (std::size_t i = 0; i < race->cars.size() && i < opponentTimes_.size(); ++i) {
        TorviAI* car = race->cars[i].get();
        // The test for a negative time records each finish once, at the call that first sees it.
        // An opponent whose pointer is null here gets no time, so the wait below then lasts for
        // the full grace period.
        if (car && car->finishedRace && opponentTimes_[i] < 0) {
            opponentTimes_[i] = now() - goTime_;
            engine::Debug::Log("race-test: " + car->gameObject().name() + " finished in " +
                               CarsPositions::TimeText(opponentTimes_[i]));
        }
    }
    // Limited to the Racing phase so that the player's figures are taken once, at the finish, and
    // stay fixed while the opponents drive on.
    if (phase_ == Phase::Racing && (race->finishedMap || race->failedMap)) {
        playerTime_ = now() - goTime_;
        playerDoneAt_ = now();
        failed_ = race->failedMap;
        laps_ = race->playerLap;
        place_ = static_cast<int>(tracker->finishPlace);
        if (!race->isRacing) {
            // No ranking runs in drift and time tasks: the place by progress at the end.
            place_ = 1;
            for (const auto& car : race->cars)
                if (car && car->PositionScore > tracker->PositionScore) ++place_;
        }
        // The reward is read back from the text on screen, and only while that text's object is
        // active. atoi takes the leading number and gives 0 when there is none.
        if (race->farmedCreditsText && race->farmedCreditsText->gameObject().activeSelf())
            reward_ = std::atoi(race->farmedCreditsText->text.c_str());
        engine::Debug::Log(std::string("race-test: the player ") +
                           (failed_ ? "failed" : "finished") + " after " +
                           CarsPositions::TimeText(playerTime_));
        phase_ = Phase::Opponents;
    }
    if (phase_ != Phase::Opponents) return;
    bool allIn = true;
    for (float t : opponentTimes_) allIn &= t >= 0;
    float sinceFinish = now() - playerDoneAt_;
    // With everyone in after 0.4 s the report still waits until more than 1.5 s have passed; with
    // one opponent missing it comes after 120 s. With no opponents at all, `allIn` stays true.
    if ((allIn && sinceFinish > kFinishPanelShown) || sinceFinish > kOpponentsGrace) report();
}

// The only ending that builds the summary and saves the prefs.
void RaceTest::report() {
    int finishedOpponents = 0;
    // Each comparison adds 1 or 0, so times of 61, -1 and 70 count as 2 finished.
    for (float t : opponentTimes_) finishedOpponents += t >= 0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "race-test level %d: place %d/%d, time %s, laps %d, reward %d, opponents "
                  "finished %d",
                  level_, place_, cars_, CarsPositions::TimeText(playerTime_).c_str(), laps_,
                  reward_, finishedOpponents);
    summary_ = line;
    if (failed_) summary_ += " (the level failed)";
    std::printf("%s\n", summary_.c_str());
    std::fflush(stdout);
    engine::PlayerPrefs::Save();
    phase_ = Phase::Done;
    finished_ = true;
    ended_ = true;
}

// Does nothing after another ending, so a finished test doesn't print a second result line.
void RaceTest::StopAtTheFrameLimit() {
    if (finished_) return;
    std::printf("race-test level %d: stopped at the frame limit before the level ended\n", level_);
    std::fflush(stdout);
    phase_ = Phase::Done;
    finished_ = true;
    ended_ = true;
}

void RaceTest::Abandon() {
    if (finished_) return;
    // The reason is chosen from the current phase, so the line has to be printed before the phase
    // becomes Done.
    std::printf("race-test level %d: FAILED: the level did not end (%s)\n", level_,
                phase_ == Phase::Menu
                    ? (fromTheMenu_ ? "the script never started it" : "the menu never came up")
                : phase_ == Phase::Loading ? "the level never loaded"
                                           : "the race went on");
    std::fflush(stdout);
    phase_ = Phase::Done;
    // Unlike the other two endings, this one leaves `ended_` as it was.
    finished_ = true;
}
