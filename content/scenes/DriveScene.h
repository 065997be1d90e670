#pragma once
// The driving scene, built screen by screen. Each builder makes one part of
// the drive and returns the handles it made; WireDriveScene then hands them to
// the in-game controller ("PauseMenu") and the car spawner ("MoveOn").
// BuildDriveScene puts the city under it; the tests put flat ground under the
// same builders.
#include <memory>

#include "content/scenes/DriveExtras.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {
class RCC_Camera;
class RCC_MobileButtons;
class SwipeDetector;
class TimeRewindManager;
}  // namespace engine
class CameraMove;
class CarsPositions;
class CheckCarDrive;
class DesktopVehicleInput;
class DriftAmount;
class DriveEffectKeys;
class FlightBonus;
class GameHolder;
class RewindManager;
class ExampleScene;
class PlayerOrbitCamera;
class SelectCar;
class WaterPoints;
class WorldEdge;
class SpeedPanel;
class changeControls;
class nitro;
class pauseMenu;
class restart;
class sfxPlay;
class stoptime;
class tricks;
class valueProgress;
class valueProgress1;

namespace city {
struct LevelData;
}

namespace scenes {

using ObjectRef = engine::Ref<engine::GameObject>;

// The drive's scene services: drift scorer, slow motion, rewind, traffic, race, water exits.
struct DriveServices {
    engine::Ref<DriftAmount> drift;
    engine::Ref<stoptime> slowMotion;
    engine::Ref<engine::TimeRewindManager> rewind;
    engine::Ref<CarsPositions> race;
    engine::Ref<WaterPoints> waterPoints;  // empty when the ground has no "WaterPoints"
};
DriveServices BuildDriveServices();

// The chase camera of the car, the on-foot camera, both walking drivers and the
// door trigger that goes with the driver of this drive.
struct DriveCameras {
    ObjectRef carCamera;
    engine::Ref<engine::RCC_Camera> chase;
    engine::Ref<CameraMove> views;  // chase, interior and free views over the chase rig
    engine::Ref<ExampleScene> air;
    ObjectRef playerControl;  // the on-foot set: walkers and their camera
    engine::Ref<PlayerOrbitCamera> orbit;
    ObjectRef man, girl;
    engine::Ref<CheckCarDrive> doorTrigger;
};
DriveCameras BuildDriveCameras();

// The in-game controller on "PauseMenu", the car spawner on "MoveOn" and the
// world's edge (a kill height; the open world adds the city's sides).
struct DriveControllers {
    engine::Ref<pauseMenu> pause;
    engine::Ref<sfxPlay> sfx;
    engine::Ref<restart> reload;
    engine::Ref<SelectCar> spawner;
    engine::Ref<::tricks> tricks;
    engine::Ref<WorldEdge> edge;
};
DriveControllers BuildDriveControllers();

// The driving screen: HUD, pedals, LEAVE, RESPAWN, pause, the door button and its hint.
struct DrivingScreen {
    ObjectRef canvas;    // "GameplayCanvas", the root of every drive screen
    ObjectRef controls;  // "Controls": hidden while paused
    ObjectRef carUI, carControl, playerUI;
    ObjectRef door;           // "GoInCar"
    ObjectRef doorToCarMove;  // "YOUR CAR IS FAR AWAY"
};
DrivingScreen BuildDrivingScreen(const DriveControllers& controllers,
                                 const std::shared_ptr<DesktopVehicleInput>& input);

// The pause panel; "Respawn" and "Menu" share a place, one of them shown.
struct PausePanel {
    ObjectRef panel, respawn, menu;
};
PausePanel BuildPausePanel(engine::Transform& canvas, const DriveControllers& controllers);

// The race-complete panel with its "Next", "Restart" and "Menu" buttons.
struct RaceCompletePanel {
    ObjectRef panel;
};
RaceCompletePanel BuildRaceCompletePanel(engine::Transform& canvas,
                                         const DriveControllers& controllers);

// The underwater screen and the loading screen.
struct WaterAndLoading {
    ObjectRef unWater, loading;
};
WaterAndLoading BuildWaterAndLoading(engine::Transform& canvas);

// The refuel screen, shown when the tank runs dry; its go button hands the
// drive back to the in-game controller.
struct RefuelScreen {
    ObjectRef panel;
    engine::Ref<valueProgress1> screen;  // on the panel
};
RefuelScreen BuildRefuelScreen(engine::Transform& canvas, const DriveControllers& controllers);

// The intro of a first drive in a run: a camera flying the clips "Preview 1"
// to "Preview 3" over the district, and its screen (driver choice, skip).
// Later drives leave it at once (GamePreview).
struct IntroPreview {
    ObjectRef preview;  // "Preview": the camera and the screen
    ObjectRef camera;   // "PreviewCamera"
    ObjectRef screen;   // "PreviewUI"
};
IntroPreview BuildIntroPreview(engine::World& world, const DriveCameras& cameras,
                               const DriveControllers& controllers, const DrivingScreen& driving);

// The drive's time effects and scoring on the driving screen: the drift meter
// with its ladder label and pop-ups, the coin and star counters, the nitro bar
// and button, the slow-motion and rewind buttons (held) with the rewind's
// overlays, and the keys Q, Backspace and left shift.
struct DriveEffectsHud {
    ObjectRef root;         // "DriveEffects", under the car's HUD
    ObjectRef driftCanvas;  // "DriftCanvas": the meter, follows the controls' visibility
    engine::Ref<RewindManager> rewind;
    engine::Ref<nitro> tank;
    engine::Ref<DriveEffectKeys> keys;
};
DriveEffectsHud BuildDriveEffectsHud(const DriveServices& services,
                                     const DriveControllers& controllers,
                                     const DrivingScreen& driving);

// Stunts: the trick scorer's labels (on "MoveOn"), the flight bonus and its
// label, the marker rings and sensors that follow the car ("StuntRings"), the
// swipe recogniser ("SwipeController") and the air-control mode toggles.
struct DriveScene;
struct StuntsHud {
    ObjectRef rings;
    engine::Ref<::tricks> tricks;
    engine::Ref<FlightBonus> flight;
    engine::Ref<engine::SwipeDetector> swipes;
    engine::Ref<GameHolder> school;  // on "PauseMenu": plays the tutorial again
};
// Needs the rest of the drive built first (it adds the stunt school's button
// "playExample" to the pause panel).
StuntsHud BuildStuntsHud(const DriveScene& scene);

// The "Tutorial" resource: the stunt school on a ramp strip of its own, with
// its camera, car and screen; it ends by showing the game again.
engine::GameObject* BuildStuntTutorial();

// Every handle of a drive, as the builders made them.
// The driving screen's control schemes and their switch ("ChangeControls"),
// the view switch ("ChangeView") and the speedometer and rev counter needles.
struct DriveControlsHud {
    engine::Ref<changeControls> schemes;
    engine::Ref<SpeedPanel> speedPanel;
    engine::Ref<valueProgress> fuel;  // the fuel gauge, left of the speedometer
};

struct DriveScene {
    DriveServices services;
    DriveCameras cameras;
    DriveControllers controllers;
    DrivingScreen driving;
    PausePanel pausePanel;
    RaceCompletePanel raceComplete;
    WaterAndLoading water;
    RefuelScreen refuel;
    IntroPreview intro;
    DriveControlsHud controlsHud;
    DriveExtras extras;
    DriveEffectsHud effects;
    StuntsHud stunts;
};
DriveControlsHud BuildDriveControlsHud(const DriveScene& scene, engine::RCC_MobileButtons& mobile,
                                       const std::shared_ptr<DesktopVehicleInput>& input);

// The fuel gauge of the driving screen (part of BuildDriveControlsHud), and its
// wiring to the refuel screen and the car spawner (part of WireDriveScene).
engine::Ref<valueProgress> BuildFuelGauge(const DriveScene& scene);
// The look gesture behind the car's screen and the car camera's draw distances
// by layer (part of BuildDriveControlsHud).
void BuildDriveLookControls(const DriveScene& scene);
void WireFuel(const DriveScene& scene);

// Hands the screens to the in-game controller and the car spawner, and a
// drowning detector to every object tagged "Water".
void WireDriveScene(engine::World& world, const DriveScene& scene);

// Hands the drift scorer, slow motion, rewind and the nitro tank their
// widgets, the car spawner, the camera and the traffic (part of WireDriveScene).
void WireDriveEffects(const DriveScene& scene);

// Nitro pickups along the lanes of every district, each filling `scene`'s tank.
void PlaceNitroPickups(const city::LevelData& level, const DriveScene& scene);

// Turns the city's parked-car spots into drivable parked cars (carID, the
// "parked" + id model on a root that entering and leaving turn by 90 degrees).
void MakeParkedCarsDrivable(engine::World& world);

// Everything of a drive but the ground: services, cameras, controllers,
// screens and their wiring. Spawn points ("SpawnPos0".."SpawnPos5"), water
// volumes and "WaterPoints" come from the ground built before.
DriveScene BuildDriveGameplay(engine::World& world);

}  // namespace scenes
