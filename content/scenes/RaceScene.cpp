// The race screens and the level set-up of a carousel level.
#include "content/scenes/RaceScene.h"

#include <string>

#include "content/scenes/UiKit.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/drive/DriftAmount.h"
#include "game/drive/SelectCar.h"
#include "game/drive/pauseMenu.h"
#include "game/racing/CarsPositions.h"
#include "game/racing/RaceLevel.h"
#include "game/racing/RaceNames.h"
#include "game/racing/TorviAI.h"
#include "game/racing/Waypoints_Holder.h"

using engine::GameObject;
using uikit::Call;

namespace scenes {
namespace {

constexpr engine::Color kGold{1, 0.85f, 0.3f, 1};
// Alpha 0, for panels that group their children and should not be seen.
constexpr engine::Color kNone{0, 0, 0, 0};

// Hung from the middle of the top edge, so a negative y moves down.
uikit::Place top(float y, float w, float h) {
    return {.position = {0, y}, .size = {w, h}, .anchor = {0.5f, 1}};
}
uikit::Place centre(float x, float y, float w, float h) {
    return {.position = {x, y}, .size = {w, h}};
}

// Hands back the same object, so it can be built, hidden and stored in one expression.
GameObject* hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// The width a label would give a text, in canvas units.
float widthOf(engine::ui::Text& label, const std::string& text) {
    // The label itself is used for measuring, so its own font and size count. Its text is swapped
    // for the moment and put back before returning.
    std::string kept = label.text;
    label.text = text;
    float width = label.preferredSize().x;
    label.text = kept;
    return width;
}

// Changes x alone and keeps the height the label was placed at.
void moveX(engine::ui::Text& label, float x) {
    if (auto* rect = label.gameObject().GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition.x = x;
}

// A task line: the words (prefix, a gap of spaces, suffix), with the goal
// written in the gap, or after the words when there is no suffix.
GameObject* taskLine(engine::Transform& parent, const char* name, const std::string& prefix,
                     const std::string& gap, const std::string& suffix, const std::string& goal) {
    // Built hidden; buildHud later shows the one line that fits the level's task.
    GameObject* line = uikit::PlacedPanel(parent, name, kNone, top(-150, 800, 44), false);
    const std::string words = prefix + gap + suffix;
    auto* text = uikit::Label(line->transform(), std::string(name) + " words", words,
                              centre(0, 0, 800, 44), 30);
    auto* value = uikit::Label(line->transform(), std::string(name) + " goal", goal,
                               centre(0, 0, 200, 44), 26, kGold);
    // Prefix and gap are measured apart from the whole, because the goal's position depends on
    // where the gap starts and how wide it is.
    float all = widthOf(*text, words), before = widthOf(*text, prefix), space = widthOf(*text, gap);
    float goalWidth = widthOf(*value, goal);
    if (suffix.empty()) {
        // A goal at the end: the words and the goal are centred together.
        float left = -(before + space + goalWidth) / 2;
        // Positions are centres, so half a width is added to each left edge. With 300 for the
        // prefix, 10 for the gap and 90 for the goal, left is -200, the words go to -45 and the
        // goal to 155: together they span -200 to 200.
        moveX(*text, left + all / 2);
        moveX(*value, left + before + space + goalWidth / 2);
    } else {
        // The words stay centred and the goal moves to the middle of the gap. With a prefix of
        // 100, a gap of 60 and 250 in all, that is -125 + 100 + 30 = 5.
        moveX(*value, -all / 2 + before + space / 2);
    }
    return line;
}

// The driving screen's race parts.
void buildHud(engine::Transform& canvas, RaceScreens& out, const races::LevelPlan& plan) {
    // In the top row, clear of the buttons on its left and the counters on its right.
    out.place = uikit::Label(canvas, "RacePlace", "",
                             {.position = {170, -20}, .size = {150, 80}, .anchor = {0.5f, 1}}, 60);
    GameObject* lap = uikit::PlacedPanel(canvas, "RaceLap", kNone, top(-95, 240, 50));
    uikit::Label(lap->transform(), "RaceLapCaption", "LAP", centre(-45, 0, 90, 50), 34);
    out.lap = uikit::Label(lap->transform(), "RaceLapValue", "1/2", centre(35, 0, 90, 50), 34);
    out.lapGroup = lap;
    // A single-lap level has nothing to count, so caption and value are hidden together through
    // their group.
    lap->SetActive(plan.laps >= 2);
    const char* numbers[] = {"3", "2", "1"};
    // Index 0 holds "3" and index 2 holds "1", so going up the array counts down. BuildRaceLevel
    // passes it on in this order as preStartIMG.
    for (int i = 0; i < 3; ++i)
        out.countdown[i] = hidden(&uikit::Label(canvas, std::string("PreStart") + numbers[i],
                                                numbers[i], centre(0, 80, 300, 240), 200, kGold)
                                       ->gameObject());
    // The words are the race manager's task texts, the goal sits in their gap.
    out.taskRace = taskLine(canvas, "TaskRace", "FINISH", "      ", "PLACE", "1ST");
    // The gap is wider than in the race line, since a points goal can have more digits than "1ST".
    out.taskDrift = taskLine(canvas, "TaskDrift", "GET", "        ", "POINTS",
                             std::to_string(plan.driftPoints));
    out.taskTime = taskLine(canvas, "TaskTime", "BE FASTER THAN", " ", "",
                            CarsPositions::TimeText(plan.timeLimit));
    // The three lines lie on the same spot, so one is shown. A task that is neither Drift nor Time
    // gets the race line.
    GameObject* shown = plan.task == races::Task::Drift  ? out.taskDrift.get()
                        : plan.task == races::Task::Time ? out.taskTime.get()
                                                         : out.taskRace.get();
    shown->SetActive(true);
    GameObject* ready =
        uikit::PlacedPanel(canvas, "NetWait", uikit::kPanel, centre(0, 80, 520, 110));
    uikit::Label(ready->transform(), "NetWaitText", "GET READY", centre(0, 0, 500, 100), 56);
    out.getReady = ready;
}

void buildFailedScreen(engine::Transform& canvas, RaceScreens& out, const DriveControllers& c) {
    // Hangs on the main canvas, not on the driving controls, so it can stay visible while those
    // are hidden.
    GameObject* failed = uikit::Panel(canvas, racing::kFailedScreen, uikit::kPanel, false);
    out.failed = failed;
    engine::Transform& p = failed->transform();
    uikit::Label(p, "FailedTitle", "LEVEL FAILED", top(-90, 700, 80), 56);
    uikit::Label(p, "FailedText", "THE CLOCK RAN OUT", centre(0, 110, 700, 50), 32, kGold);
    uikit::Buttons(p, {{"Respawn (1)", "RESTART", centre(-110, 0, 200, 74),
                        Call(c.pause, &pauseMenu::Restart)},
                       {"Menu (1)", "MENU", centre(110, 0, 200, 74),
                        Call(c.pause, &pauseMenu::MenuINIT), uikit::kButtonDark}});
}

void buildResults(engine::Transform& panel, RaceScreens& out) {
    // Between the panel's title and its buttons, the coins below them.
    out.placeText = uikit::Label(panel, "PlaceText", "", centre(0, 165, 400, 90), 80, kGold);
    out.scoreText = uikit::Label(panel, "ScoreText", "", centre(0, 102, 700, 46), 36);
    out.highscoreText = uikit::Label(panel, "HighscoreText", "", centre(0, 62, 700, 40), 28);
    // Lies exactly over the highscore line, so the two are meant to take turns.
    out.newHighscore =
        &uikit::Label(panel, "NewHighscore", "NEW RECORD!", centre(0, 62, 700, 40), 30, kGold)
             ->gameObject();
    GameObject* credits =
        uikit::PlacedPanel(panel, "FarmedCredits", kNone, centre(0, -110, 400, 70));
    // The number is right-aligned up to -40 + 120 = 80 and the caption starts at 170 - 80 = 90, so
    // the gap stays 10 units however many digits there are.
    out.credits = uikit::Label(credits->transform(), "FarmedCreditsText", "",
                               centre(-40, 0, 240, 70), 48, kGold, engine::TextAnchor::MiddleRight);
    uikit::Label(credits->transform(), "FarmedCreditsCaption", "COINS", centre(170, 0, 160, 70), 36,
                 uikit::kText, engine::TextAnchor::MiddleLeft);
    // These stay hidden until there is a result to show. The coins are hidden as a group, so
    // number and caption appear together.
    for (auto* label : {out.placeText.get(), out.scoreText.get(), out.highscoreText.get()})
        label->gameObject().SetActive(false);
    out.newHighscore->SetActive(false);
    credits->SetActive(false);
}

}  // namespace

RaceScreens BuildRaceScreens(const DriveScene& drive, const races::LevelPlan& plan) {
    RaceScreens out;
    engine::Transform& canvas = drive.driving.canvas->transform();
    // Part of the driving HUD: hidden with it when paused, failed or finished.
    buildHud(drive.driving.controls->transform(), out, plan);
    buildFailedScreen(canvas, out, drive.controllers);
    // Without a race-complete panel the result labels stay null in the returned screens.
    if (drive.raceComplete.panel) buildResults(drive.raceComplete.panel->transform(), out);
    return out;
}

RaceLevelScene BuildRaceLevel(const DriveScene& drive, const city::WaypointChainData& chain,
                              const races::LevelPlan& plan) {
    RaceLevelScene out;
    out.plan = plan;
    out.track = races::BuildTrack(chain, races::ChooseStart(chain), nullptr);
    // With no track the caller gets the plan and the empty track back; screens, race and level
    // stay unset.
    if (!out.track.holder) return out;
    out.screens = BuildRaceScreens(drive, plan);

    // The drive's race manager must exist here. It is not created but filled in place, so its
    // settings are those of this level.
    CarsPositions& race = *drive.services.race;
    out.race = drive.services.race;
    const RaceScreens& ui = out.screens;
    race.DriftingUI = drive.services.drift ? &drive.services.drift->gameObject() : nullptr;
    // One of the three flags is true for each of the three tasks.
    race.isRacing = plan.task == races::Task::Race;
    race.isDrifting = plan.task == races::Task::Drift;
    race.isTime = plan.task == races::Task::Time;
    const int points = out.track.points;
    const float lap = static_cast<float>(points);
    race.hasLaps = plan.laps >= 2;
    // Progress is counted in waypoints. On a loop of 20 points with 2 laps, this is 19.5 and the
    // win score is 2 * 20 - 0.5 = 39.5; on an open track of 20 points the win score is 20 - 1.01 =
    // 18.99.
    race.lapOnValue = lap - 0.5f;
    // One frame past the start line after the last lap (the last point of an open track).
    race.winScore = out.track.loop ? plan.laps * lap - 0.5f : lap - 1.01f;
    race.wayChangeDistPlayer = 18;
    race.waitAfterStart = true;
    race.waitingTime = plan.countdown;
    race.waitEnemyNetwork = true;
    race.preStartIMG = ui.countdown;
    race.secSfx = engine::AudioClips::Load("click");
    race.goSfx = engine::AudioClips::Load("jingle");
    race.sfx = drive.controllers.sfx;
    // A drift level starts with its allotted time on the clock; the other tasks start from 0.
    race.timer = race.isDrifting ? plan.driftTime : 0;
    race.TimeLimiter = plan.timeLimit;
    race.driftTask = static_cast<float>(plan.driftPoints);
    race.FailedUI = ui.failed;
    race.AllUI = drive.driving.controls;
    race.playerPlaceText = ui.place;
    race.playerLapText = ui.lap;
    race.scoreText = ui.scoreText;
    race.highscoreText = ui.highscoreText;
    race.farmedCreditsText = ui.credits;
    race.placeText = ui.placeText;
    race.newHighscoreText = ui.newHighscore;
    race.netWait = ui.getReady;
    race.taskRace = ui.taskRace;
    race.taskDrift = ui.taskDrift;
    race.taskTime = ui.taskTime;
    // Set up inside the initialiser with playOnAwake off, so adding the source does not start the
    // music.
    race.music = race.gameObject().AddComponent<engine::AudioSource>([](engine::AudioSource& m) {
        m.playOnAwake = false;
        m.setClip(engine::AudioClips::Load("ost2"));
        m.setLoop(true);
        m.setVolume(0.5f);
    });

    // The level object comes last: it wakes when everything above is in place.
    GameObject* levelObject = GameObject::Create(racing::kLevelObject);
    races::Grid grid = races::GridBehind(chain, out.track.start, 4);
    // A race respawn before the first waypoints puts the car back at this level's start.
    GameObject* restart = GameObject::Find(racing::kRaceRespawnObject);
    // An object already in the scene under this name is reused, so a later search by name does not
    // find a second one. Either way it is moved to this level's start.
    if (!restart) restart = GameObject::Create(racing::kRaceRespawnObject);
    restart->transform().SetPositionAndRotation(grid.player.position, grid.player.rotation);
    // Copied to locals because the two tuning functions below are stored in the level and run
    // after this function has returned, when a reference to the plan could be dead.
    const float countdown = plan.countdown, winScore = race.winScore, inside = plan.insideLine;
    out.level = levelObject->AddComponent<RaceLevel>([&](RaceLevel& l) {
        l.race = drive.services.race;
        l.spawner = drive.controllers.spawner;
        l.drift = drive.services.drift;
        l.track = out.track.holder;
        l.loop = out.track.loop;
        l.opponentSlots = grid.opponents;
        l.playerSlot = grid.player;
        // The opponents get the player's own win score, so all finish at the same count. It is set
        // after TuneOpponent so that this value stands.
        l.tuneOpponent = [countdown, winScore](TorviAI& d) {
            races::TuneOpponent(d, countdown);
            d.WinScore = winScore;
        };
        l.tunePlayerSeat = [inside](TorviAI& d) { races::TunePlayerSeatDriver(d, inside); };
    });
    engine::Debug::Log("Level " + std::to_string(plan.level) + ": " + races::TaskName(plan.task) +
                       " on " + chain.name + ", " + std::to_string(plan.laps) + " lap(s) of " +
                       std::to_string(static_cast<int>(out.track.length)) + " m");
    return out;
}

void BuildCarouselLevel(const DriveScene& drive, const city::LevelData& level) {
    int tracks = static_cast<int>(level.waypointChains.size());
    int track = races::TrackOf(Config::mapNumber, tracks);
    // A negative index means no track could be chosen. The error is logged and the drive goes on
    // without race screens or a level object.
    if (track < 0) {
        engine::Debug::LogError("Level " + std::to_string(Config::mapNumber) +
                                ": the city has no race track; driving without a race");
        return;
    }
    const city::WaypointChainData& chain = level.waypointChains[track];
    // The plan depends on the lap's length, so the chain has to be picked first.
    races::LevelPlan plan =
        races::PlanLevel(Config::mapNumber, Config::mapMode, tracks, races::LapLength(chain));
    // Filled in separately, since it needs the roads as well as the chain. It must be set before
    // BuildRaceLevel, which copies it for the player's seat driver.
    plan.insideLine = races::InsideLine(chain, level.roads);
    BuildRaceLevel(drive, chain, plan);
}

}  // namespace scenes
