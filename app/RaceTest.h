#pragma once
// `citydrive --race-test [LEVEL]`: plays a level of the carousel as its card
// starts it, with a computer driver at the player's wheel from "go", and
// prints how it went:
//
//   race-test level <n>: place <p>/<cars>, time <mm:ss.s>, laps <l>, reward <coins>,
//   opponents finished <k>
//
// The level's result is saved as a played level saves it (coins, records,
// the next card). Once the player is through, the opponents get the time a
// slow finisher needs to finish too.
//
// With an input script (--input) the test leaves the start to the script, as
// a player starts the level from the menu, and reports the level it started.
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class World;
}
class RaceLevel;

class RaceTest {
public:
    RaceTest(engine::World& world, int level, bool fromTheMenu = false);

    // Called once a frame before the world runs it.
    void Advance();
    bool finished() const { return finished_; }
    // 0 when the level ended (won, lost or failed: the line says which), 1 when it never did.
    int exitCode() const { return ended_ ? 0 : 1; }
    // The summary line (printed when the test ends; empty before).
    const std::string& summary() const { return summary_; }
    // Gives up: the level did not end in the run's frames.
    void Abandon();
    // The run's --frames ran out first, as asked (a picture of the race, say): no failure.
    void StopAtTheFrameLimit();

private:
    // The level's object, found once a scene has it (a search of every object).
    RaceLevel* raceLevel();
    void startLevel();
    void watchRace();
    void report();

    engine::World& world_;
    int level_;
    bool fromTheMenu_;
    enum class Phase { Menu, Loading, Countdown, Racing, Opponents, Done } phase_ = Phase::Menu;
    float goTime_ = 0;
    float playerTime_ = 0;
    float playerDoneAt_ = 0;
    int place_ = 0;
    int cars_ = 0;
    int laps_ = 0;
    int reward_ = 0;
    bool failed_ = false;
    bool ended_ = false;
    bool finished_ = false;
    std::vector<float> opponentTimes_;
    engine::Ref<RaceLevel> levelObject_;
    std::string summary_;
};
