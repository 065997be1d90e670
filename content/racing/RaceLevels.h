#pragma once
// The carousel's levels: which track each one races on, how long its clock
// runs and what its task asks, and how the opponents drive.
class TorviAI;

namespace races {

// The carousel's cards; levels past the last (next level raises the number
// without bound) start over from the first card's track.
inline constexpr int kCarouselLevels = 7;

enum class Task { Race, Drift, Time };
// The mode of a play (Config.mapMode): 1 a drift task, 2 a time task, any other a race.
Task TaskOf(int mapMode);
const char* TaskName(Task task);

struct LevelPlan {
    int level = 1;
    int track = 0;  // index into the level data's waypoint chains
    Task task = Task::Race;
    int laps = 1;
    float countdown = 4;  // s before "go"
    float driftTime = 0;  // drift task: s on the clock
    int driftPoints = 0;  // drift task: points to reach
    float timeLimit = 0;  // time task: s to reach the finish in
    // m right of the track's line (negative: left) that the computer driver at
    // the player's wheel keeps to: the inside of the bends, beside the others.
    float insideLine = 0;
};

// The plan of level `level` (Config.mapNumber, 1 for the first card) played
// in mode `mapMode` on a track of `tracks` chains whose chosen one is
// `lapLength` metres round.
LevelPlan PlanLevel(int level, int mapMode, int tracks, float lapLength);
// Which chain level `level` races on, of `tracks`.
int TrackOf(int level, int tracks);

// The opponents' driving: speed ranges, steering, start delays after the countdown.
void TuneOpponent(TorviAI& driver, float countdown);
// The computer driver at the player's wheel (test drives, --race-test): tuned as
// the opponents, then faster on the straights and through the bends, braking for
// a bend two points sooner, on a line of its own `insideLine` metres right of
// the track's (see LevelPlan), where it passes the others instead of pushing them.
void TunePlayerSeatDriver(TorviAI& driver, float insideLine);

}  // namespace races
