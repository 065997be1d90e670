#pragma once
// The controller of the menu-and-garage scene: panels and cameras, the
// player's choices recorded in Config, the race opponents, and the load of the
// driving scene one frame after a play button.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
namespace ui {
class Graphic;
class Text;
}  // namespace ui
}  // namespace engine
class checkCar;
class ImageSaver;
class sfxPlay;
class SelectDisc;
class SelectMap;
class SelectSpoiler;

class MainMenu : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    static engine::Ref<MainMenu> Instance;

    ObjectRef cam1, cam2, spoilerCam, castomizationCam;
    ObjectRef selectCar, spoilerUI, castomization;
    std::vector<ObjectRef> playerCar;
    // menuUI: the main panel as the play and story buttons hide it (menuUi below: the same
    // panel as the car selection, driver choice and pre-game panels hide it).
    ObjectRef menuUI, LoadingUI, AdpersUI, menuCanvas, creditsCanvas;
    engine::Ref<sfxPlay> sfx;
    ClipPtr clip, startClip;
    ObjectRef story;
    // A scene load is pending; it happens once waitLoad has run out.
    static bool goLoad;
    float waitLoad = 0;
    std::string moreURL, rateURL;
    ObjectRef selectPersUi, menuUi;
    int selectedMap = 0;
    std::vector<ObjectRef> selectMap;
    ObjectRef playerObject;
    std::vector<ObjectRef> raceWindow;
    int raceWindowN = 0;
    ObjectRef TypeSingle, stuntDrive, chooseMenu, PreGameUI;
    ClipPtr nextWindowSfx, clickSfx;
    ObjectRef lock1, lock2;
    // The consent flow has completed once in this run.
    static bool MenuOnce;
    ObjectRef typeMap;
    // Mode number per play: PlayN(n) copies LevelN[n] into Config.mapMode; 30 is free ride.
    std::vector<int> LevelN = std::vector<int>(31, 0);
    // The car selection: a thumbnail box per car, the buy button and price badge
    // of the car shown, and the tints of the box shown (ordinary or unique) and the others.
    std::vector<engine::Ref<engine::ui::Graphic>> nCarBox;
    ObjectRef unlockCar, priceCar;
    engine::Ref<engine::ui::Text> priceCarText;
    // The last owned car viewed: the one kept when the selection closes.
    int latestOpened = 0;
    engine::Color openCar{1, 0.62f, 0.1f, 1}, openCarUnique{1, 0.85f, 0.2f, 1};
    engine::Color lockCar{0.18f, 0.22f, 0.32f, 0.95f}, lockCarUnique{0.35f, 0.3f, 0.12f, 0.95f};
    engine::Ref<checkCar> check;
    ClipPtr changeSfx;
    engine::Ref<engine::ui::Text> uniqueVehicle;
    // The rim and spoiler editors, closed by Escape as their save buttons close them.
    engine::Ref<SelectDisc> rimEditor;
    engine::Ref<SelectSpoiler> spoilerEditor;
    // The district selection, closed by Escape as its back button closes it.
    engine::Ref<SelectMap> districtSelection;
    // Painting, left without saving by Escape.
    engine::Ref<ImageSaver> painting;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    // Draws the four race opponents; the in-game controller draws them again before a restart.
    static void RandomAiIds();

    // Button handlers.
    void openCastomization();
    void closeCastomization();
    void openSelectSpoiler();
    void closeSelectSpoiler();
    void openSelectCar();
    void closeSelectCar();
    void NextCar();
    void prevCar();
    void BuyCar();
    void openStuntDrive();
    void closeStuntDrive();
    void Continue();
    void clickRaceWindow(int n);
    void clickRaceWindowCancel();
    void selectPers();
    void selectedMan();
    void selectedWoman();
    void goStory();
    void openTypeSingle();
    void backTypeSingle();
    void openType();
    void closeType();
    void openChoose(int n);
    void closeChoose();
    void playEasy();
    void playNormal();
    void playHard();
    void playImpossible();
    void FreeRide();
    void PlayN(int n);
    void Play1();
    void Play2();
    void Play3();
    void Credits();
    void backCredits();
    void moregames();
    void rateGame();
    void clickStory();
    // Closes the story pages: back to the driver choice or the main panel they came from.
    void backStory();
    // Closes the driver choice, back to the main panel.
    void backSelectPers();
    void exit() {}
    // Escape: closes the screen on top, as its back button does.
    void Back();
    void ShowPersonalisationScreen();
    void HidePersonalisationScreen();
    void BTCLICK_AdpersContinue();
    void BTCLICK_ClicklockSkip();

private:
    engine::Routine StartMenu();
    void playMap(int scene, const char* mapEvent, bool showInterstitial);
    void difficulty(int level, const char* eventText);
    void click(const ClipPtr& c);
    bool carOwned(int car) const;
    // A drive never starts in a car that is not owned: the last owned car viewed instead.
    void keepOwnedCar();
    void tintCarBox(int car, bool shown);
    void showPriceState();
    void pageCar(int step);
    // The consent flow's explanation-screen events this menu listens to.
    int screenListeners_[2] = {0, 0};
};
