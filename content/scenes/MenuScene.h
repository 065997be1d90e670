#pragma once
// The menu-and-garage scene, built screen by screen: the garage with its
// cameras, the main panel, the car panels, the driver choice and story, the
// map choice, the race windows, the credits and the consent screen. Each
// builder returns the handles it made; WireMenuScene hands them to MainMenu.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine::ui {
class Text;
}
class MainMenu;
class sfxPlay;

namespace scenes {

using ObjectRef = engine::Ref<engine::GameObject>;

// The controller of the scene, on "MainMenu", with its effect player.
struct MenuController {
    engine::Ref<MainMenu> menu;
    engine::Ref<sfxPlay> sfx;
};
MenuController BuildMenuController();

// The garage: room, turntable, one display car per car index, and the cameras.
struct Garage {
    ObjectRef playerObject;  // "PlayerCars", the display car group
    std::vector<ObjectRef> playerCar;
    ObjectRef cam1, cam2, customizationCam, spoilerCam;
};
Garage BuildGarage();

// The main panel on the menu canvas: title, play and mode buttons, the car marker.
struct MainPanel {
    ObjectRef canvas;      // "Canvas", the root of the menu's panels
    ObjectRef menuCanvas;  // "MenuCanvas", hidden by full-screen panels
    ObjectRef mainPanel;   // "MenuUI"
    ObjectRef lock1, lock2;
    engine::Ref<engine::ui::Text> coins;  // the coin balance, copied onto the garage panel
};
MainPanel BuildMainPanel(const MenuController& controller);

// The car selection, customisation and spoiler panels.
struct CarPanels {
    ObjectRef selectCar, customization, spoilers;
};
CarPanels BuildCarPanels(engine::Transform& canvas, const MenuController& controller,
                         const MainPanel& main);

// The driver choice, the loading panel and the story pages.
struct StoryScreens {
    ObjectRef driverChoice, loading, story;
};
StoryScreens BuildStoryScreens(engine::Transform& canvas, const MenuController& controller);

// The map choice with its three map buttons, the map sub-panels and the single-race type.
struct MapChoice {
    ObjectRef typeMap, typeSingle;
    std::vector<ObjectRef> selectMap;
};
MapChoice BuildMapChoice(engine::Transform& canvas, const MenuController& controller);

// The race window with the mode choice and the stunt drive, and the pre-game panel.
struct RacePanels {
    std::vector<ObjectRef> raceWindow;
    ObjectRef chooseMenu, stuntDrive, preGame;
};
RacePanels BuildRacePanels(engine::Transform& canvas, const MenuController& controller);

// Full-screen canvases of their own: the credits and the consent explanation.
struct MenuOverlays {
    ObjectRef credits, consent;
};
MenuOverlays BuildMenuOverlays(const MenuController& controller);

struct MenuScene {
    MenuController controller;
    Garage garage;
    MainPanel main;
    CarPanels cars;
    StoryScreens story;
    MapChoice maps;
    RacePanels races;
    MenuOverlays overlays;
};

// Hands every panel, camera and display car to the menu controller.
void WireMenuScene(const MenuScene& scene);

}  // namespace scenes
