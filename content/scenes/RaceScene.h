#pragma once
// A level of the carousel in a driving scene: the track from the level
// data's waypoint chains, the starting grid, the race screens (place, lap,
// countdown, task, the failure screen and the results on the finish panel),
// the race manager's tunables for the level's task and the level object
// "AILevel" that puts the opponents and the player's car on the grid.
#include <array>

#include "content/city/LevelData.h"
#include "content/racing/RaceLevels.h"
#include "content/racing/RaceTrack.h"
#include "content/scenes/DriveScene.h"

namespace engine::ui {
class Text;
}
class RaceLevel;

namespace scenes {

struct RaceScreens {
    engine::Ref<engine::ui::Text> place, lap;
    ObjectRef lapGroup;
    std::array<ObjectRef, 3> countdown;  // "3", "2", "1"
    ObjectRef taskRace, taskDrift, taskTime;
    ObjectRef getReady;
    ObjectRef failed;  // "FailedUI"
    // On the race-complete panel.
    engine::Ref<engine::ui::Text> placeText, scoreText, highscoreText, credits;
    ObjectRef newHighscore;
};
RaceScreens BuildRaceScreens(const DriveScene& drive, const races::LevelPlan& plan);

struct RaceLevelScene {
    engine::Ref<RaceLevel> level;
    engine::Ref<CarsPositions> race;
    races::Track track;
    races::LevelPlan plan;
    RaceScreens screens;
};
// Makes the drive the level `plan` on `chain`.
RaceLevelScene BuildRaceLevel(const DriveScene& drive, const city::WaypointChainData& chain,
                              const races::LevelPlan& plan);
// The level the carousel asked for (Config.mapNumber, Config.mapMode) on the
// chains of `level`; nothing when it has none.
void BuildCarouselLevel(const DriveScene& drive, const city::LevelData& level);

}  // namespace scenes
