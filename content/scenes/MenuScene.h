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
class Menu;
class SelectDisc;
class SelectMap;
class SelectSpoiler;
class checkCar;
class sfxPlay;

namespace scenes {

using ObjectRef = engine::Ref<engine::GameObject>;

// The controller of the scene, on "MainMenu", with its effect player and the
// district selection (its panel comes later; the main panel's FREE RIDE opens it).
struct MenuController {
    engine::Ref<MainMenu> menu;
    engine::Ref<sfxPlay> sfx;
    engine::Ref<SelectMap> districts;
};
MenuController BuildMenuController();

// The garage: room, turntable, one display car per car index, and the cameras
// (the menu's, the map's, the customisation's and the rim and spoiler close-ups).
struct Garage {
    ObjectRef playerObject;  // "PlayerCars", the display car group on the turntable
    std::vector<ObjectRef> playerCar;
    ObjectRef cam1, cam2, customizationCam, spoilerCam, wheelCam;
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

// The car selection: paging through the cars, their prices and the purchase.
struct CarSelection {
    ObjectRef panel;
    engine::Ref<checkCar> check;
};
CarSelection BuildCarSelection(engine::Transform& canvas, const MenuController& controller,
                               const MainPanel& main, const Garage& garage);

// The customisation panel with the rim editor (colour picker included) and the spoiler editor.
struct CarEditors {
    ObjectRef customization, rims, spoilers;
    engine::Ref<SelectDisc> rimEditor;
    engine::Ref<SelectSpoiler> spoilerEditor;
};
CarEditors BuildCarEditors(engine::Transform& canvas, const MenuController& controller,
                           const MainPanel& main, const Garage& garage);

// The free-ride district selection: six districts, their prices and play buttons.
ObjectRef BuildDistrictSelection(engine::Transform& canvas, const MenuController& controller,
                                 const MainPanel& main, const Garage& garage);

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

// The level carousel on the race window's mode choice: the cards in front of the
// menu camera, their buttons, best scores and locks.
engine::Ref<Menu> BuildLevelCarousel(const RacePanels& races, const MenuController& controller,
                                     const Garage& garage);

// Full-screen canvases of their own: the credits and the consent explanation.
struct MenuOverlays {
    ObjectRef credits, consent;
};
MenuOverlays BuildMenuOverlays(const MenuController& controller);

struct MenuScene {
    MenuController controller;
    Garage garage;
    MainPanel main;
    CarSelection cars;
    CarEditors editors;
    ObjectRef districts;
    StoryScreens story;
    MapChoice maps;
    RacePanels races;
    engine::Ref<Menu> carousel;
    MenuOverlays overlays;
};

// Hands every panel, camera and display car to the menu controller.
void WireMenuScene(const MenuScene& scene);

}  // namespace scenes
