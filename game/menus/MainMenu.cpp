/*
 * Button handlers swap the panels and cameras of the menu scene, record the player's choices in
 * Config, and ask for a scene load by raising the static flag goLoad. Update does the load on a
 * later pass, so code that runs straight after a play handler can still change
 * Config::SelectedMap. Config::car is the car on view, owned or not, while latestOpened trails it
 * as the last owned one; the play handlers and the closing of the car selection return to an owned
 * choice through it. Escape goes through Back, which picks the close handler of the screen on top.
 */
#include "game/menus/MainMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMob_Manager.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/consent/ClickLockManager.h"
#include "game/consent/PersonalisationManager.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/GameSettings.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"
#include "game/menus/ImageSaver.h"
#include "game/menus/SelectDisc.h"
#include "game/menus/SelectMap.h"
#include "game/menus/SelectSpoiler.h"
#include "game/menus/checkCar.h"
#include "game/promo/IAS_Manager.h"

using engine::PlayerPrefs;

engine::Ref<MainMenu> MainMenu::Instance;
bool MainMenu::goLoad = false;
bool MainMenu::MenuOnce = false;

namespace {
// Does nothing while no IAS_Manager exists, so the handlers call it without a check of their own.
void refreshSquareSlots() {
    if (auto* ias = promo::IAS_Manager::instance.get())
        ias->RefreshBanners(promo::IASAdSize::Square, false, nullptr);
}
void logClick(const std::string& text) {
    FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::BUTTON_CLICK, text);
}
void logScreen(const std::string& name) {
    FirebaseAnalyticsManager::LogScreen(name);
}
void hideBanner() {
    if (auto* ads = AdMob_Manager::instance.get()) ads->HideBannerAd(false);
}
}  // namespace

// Puts the saved car on show before its ownership has been checked; Init swaps it later if it
// turns out not to be owned. A menu that wakes while Instance is set leaves it alone.
void MainMenu::Awake() {
    if (!Instance) Instance = this;
    if (moreURL.empty()) moreURL = GameSettings::moreGamesPage;
    if (rateURL.empty()) rateURL = GameSettings::storePage;
    // With an empty playerCar the upper bound becomes -1, so the index is tested again before it
    // is used below.
    Config::car = PlayerPrefs::GetIntInRange(Keys::PLAYERCARSELECT, 0,
                                             static_cast<int>(playerCar.size()) - 1, 0);
    // The saved car stands as the last owned one for now. If it is not owned, keepOwnedCar finds
    // the same car in latestOpened and falls through to car 0.
    latestOpened = Config::car;
    if (Config::car >= 0 && Config::car < static_cast<int>(playerCar.size()))
        Show(playerCar[Config::car], true);
    // The driving scene registers its on-screen controls again.
    for (const char* axis : {"Analog X", "Analog Y", "Horizontal", "Vertical"})
        engine::CrossPlatformInputManager::UnRegisterVirtualAxis(axis);
    for (const char* button : {"Jump", "Sprint"})
        engine::CrossPlatformInputManager::UnRegisterVirtualButton(button);
    // A listener left paused by the scene before would keep the menu silent.
    engine::AudioListener::setPause(false);
}

// Only the menu that holds Instance clears it, so the end of a second menu leaves the first
// reachable. The listeners are removed because the events are static and outlive this component.
void MainMenu::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
    PersonalisationManager::OnRequestPersonalisationScreenShow.Remove(screenListeners_[0]);
    PersonalisationManager::OnRequestPersonalisationScreenHide.Remove(screenListeners_[1]);
}

void MainMenu::Start() {
    StartRoutine(StartMenu());
}

// Lets one frame pass, then runs Init directly or through the consent flow. MenuOnce is static, so
// a return to this scene in the same run skips the consent flow and goes straight to Init.
engine::Routine MainMenu::StartMenu() {
    co_await engine::NextFrame{};
    if (MenuOnce) {
        Init();
        co_return;
    }
    auto* consent = PersonalisationManager::instance.get();
    if (!consent) {
        // No consent manager in this build of the scene: nothing to wait for.
        Init();
        MenuOnce = true;
        co_return;
    }
    // The callbacks can fire after the scene has gone, so they hold a Ref and test it instead of
    // using a bare this.
    engine::Ref<MainMenu> self = this;
    screenListeners_[0] = PersonalisationManager::OnRequestPersonalisationScreenShow.Add([self] {
        if (self) self->ShowPersonalisationScreen();
    });
    screenListeners_[1] = PersonalisationManager::OnRequestPersonalisationScreenHide.Add([self] {
        if (self) self->HidePersonalisationScreen();
    });
    // MenuOnce is set inside the callback, not here: if the menu is gone before the flow ends, the
    // next menu runs the flow again.
    consent->DoAuthFlow(
        [self] {
            if (!self) return;
            self->Init();
            MenuOnce = true;
        },
        false, "Loading");
}

// Brings the view in line with the owned car, then sets the lock1/lock2 pair, of which one is
// shown for unique cars and the other for the rest. With Config::isGarage set the scene opens
// straight on the car selection.
void MainMenu::Init() {
    // A saved selection of a car that is not owned (an old or edited save) is not kept.
    if (!carOwned(Config::car)) {
        int count = static_cast<int>(playerCar.size());
        if (Config::car >= 0 && Config::car < count) Show(playerCar[Config::car], false);
        keepOwnedCar();
        latestOpened = Config::car;
        if (Config::car >= 0 && Config::car < count) Show(playerCar[Config::car], true);
    }
    bool unique = Cars::IsUnique(Config::car);
    Show(lock1, !unique);
    Show(lock2, unique);
    if (Config::isGarage) openSelectCar();
}

void MainMenu::Update() {
    if (engine::Input::GetKeyDown("escape")) Back();
    if (!goLoad) return;
    waitLoad -= engine::Time::deltaTime();
    // The flag is lowered before the load because it is static: left up, it would make the next
    // menu load a scene at once.
    if (waitLoad <= 0) {
        goLoad = false;
        engine::SceneManager::LoadScene(Config::SelectedMap);
    }
}

// Fills four slots with car ids that differ from each other and from Config::car, so the player's
// car must be settled first. Slots fill in order: with car 3 selected, a draw of 3 for slot 0
// leaves slots 1 to 3 untried until the next pass. The 200 passes bound the loop; a slot still
// open after them keeps its previous id.
void MainMenu::RandomAiIds() {
    bool filled[4] = {false, false, false, false};
    for (int pass = 0; pass < 200; ++pass) {
        // Slot 3 fills only after the other three, so it alone tells that the draw is complete.
        if (filled[3]) break;
        for (int slot = 0; slot < 4; ++slot) {
            bool earlierFilled = true;
            for (int k = 0; k < slot; ++k) earlierFilled &= filled[k];
            if (!earlierFilled || filled[slot]) continue;
            int draw = engine::Random::Range(0, 15);
            bool clash = draw == Config::car;
            // Only slots filled in this call count, so ids left from an earlier draw do not block
            // a car.
            for (int k = 0; k < 4; ++k) clash |= filled[k] && Config::aiCarsIds[k] == draw;
            if (clash) continue;
            Config::aiCarsIds[slot] = draw;
            filled[slot] = true;
            engine::Debug::Log("AI " + std::to_string(slot + 1) + " CAR " + std::to_string(draw));
        }
    }
}

void MainMenu::click(const ClipPtr& c) {
    if (sfx && c) sfx->play(c);
}

void MainMenu::openCastomization() {
    Show(cam1, false);
    Show(menuUi, false);
    Show(castomizationCam, true);
    Show(castomization, true);
    click(clip);
}

void MainMenu::closeCastomization() {
    Show(cam1, true);
    Show(menuUi, true);
    Show(castomizationCam, false);
    Show(castomization, false);
    click(clip);
}

// Entered from the customization panel, so that panel and its camera are what it hides and what
// closeSelectSpoiler brings back; cam1 and menuUi are left as they are.
void MainMenu::openSelectSpoiler() {
    Show(castomizationCam, false);
    Show(castomization, false);
    Show(spoilerCam, true);
    Show(spoilerUI, true);
    click(clip);
}

void MainMenu::closeSelectSpoiler() {
    Show(castomizationCam, true);
    Show(castomization, true);
    Show(spoilerCam, false);
    Show(spoilerUI, false);
    click(clip);
}

// Without a checkCar in the scene each car counts as owned, which also keeps the buy button and
// price hidden.
bool MainMenu::carOwned(int car) const {
    return check ? check->owned(car) : true;
}

// Falls back to latestOpened, or to car 0 when that is not owned either; car 0 is taken without a
// check. Callers that hand the car on must do so after this, since it can change Config::car.
void MainMenu::keepOwnedCar() {
    if (carOwned(Config::car)) return;
    int fallback = carOwned(latestOpened) ? latestOpened : 0;
    engine::Debug::Log("car " + std::to_string(Config::car) + " is not owned; driving car " +
                       std::to_string(fallback));
    Config::car = fallback;
}

// Colours one thumbnail as the viewed car or as one of the others. The unique label is only ever
// written here, not cleared, so callers empty it first; it is set before the bounds check and thus
// appears even for a car without a box.
void MainMenu::tintCarBox(int car, bool shown) {
    bool unique = Cars::IsUnique(car);
    if (shown && unique && uniqueVehicle) uniqueVehicle->text = "#UNIQUE VEHICLE";
    if (car < 0 || car >= static_cast<int>(nCarBox.size()) || !nCarBox[car]) return;
    nCarBox[car]->color =
        shown ? (unique ? openCarUnique : openCar) : (unique ? lockCarUnique : lockCar);
}

// Shows the buy button and price for a car that is not owned. For an owned car it hides them and
// moves latestOpened on, so paging past locked cars leaves the last owned one remembered.
void MainMenu::showPriceState() {
    int car = Config::car;
    if (!carOwned(car)) {
        Show(unlockCar, true);
        Show(priceCar, true);
        if (priceCarText) priceCarText->text = std::to_string(check ? check->price(car) : 0);
    } else {
        Show(unlockCar, false);
        Show(priceCar, false);
        latestOpened = car;
    }
}

void MainMenu::openSelectCar() {
    if (uniqueVehicle) uniqueVehicle->text.clear();
    click(nextWindowSfx);
    refreshSquareSlots();
    Show(menuUi, false);
    Show(selectCar, true);
    tintCarBox(Config::car, true);
    showPriceState();
}

// Moves the view by step, which is 1 or -1, and wraps at both ends. The old box and model are put
// away while Config::car still names them, then the new ones are shown.
void MainMenu::pageCar(int step) {
    int count = static_cast<int>(playerCar.size());
    if (count == 0) return;
    if (uniqueVehicle) uniqueVehicle->text.clear();
    click(changeSfx);
    int old = Config::car;
    tintCarBox(old, false);
    if (old >= 0 && old < count) Show(playerCar[old], false);
    // A car index outside the garage (a bad saved value) pages from the first car.
    int from = old >= 0 && old < count ? old : 0;
    // Adding count keeps the sum from going negative: with 16 cars, a step of -1 from car 0 gives
    // (0 - 1 + 16) % 16 = 15.
    Config::car = (from + step + count) % count;
    tintCarBox(Config::car, true);
    Show(playerCar[Config::car], true);
    showPriceState();
}

void MainMenu::NextCar() {
    pageCar(1);
}

void MainMenu::prevCar() {
    pageCar(-1);
}

void MainMenu::BuyCar() {
    if (check) check->unlockCar();
}

// Leaves with the last owned car, not the one on view: after paging from owned car 2 to locked car
// 3, model 3 is hidden, model 2 shown, and 2 is saved. This is where the selection is written to
// the store.
void MainMenu::closeSelectCar() {
    if (uniqueVehicle) uniqueVehicle->text.clear();
    click(nextWindowSfx);
    tintCarBox(Config::car, false);
    Show(selectCar, false);
    Show(menuUi, true);
    int count = static_cast<int>(playerCar.size());
    // Hide comes before show, so when both indices name the same car it ends up visible.
    if (Config::car >= 0 && Config::car < count) Show(playerCar[Config::car], false);
    if (latestOpened >= 0 && latestOpened < count) Show(playerCar[latestOpened], true);
    Config::car = latestOpened;
    PlayerPrefs::SetInt(Keys::PLAYERCARSELECT, latestOpened);
    bool unique = Cars::IsUnique(Config::car);
    Show(lock2, unique);
    Show(lock1, !unique);
    // The editors are told only after Config::car has its final value.
    if (spoilerEditor) spoilerEditor->selectedCarChanged();
    if (rimEditor) rimEditor->selectedCarChanged();
}

void MainMenu::openStuntDrive() {
    Show(chooseMenu, false);
    Show(stuntDrive, true);
}

void MainMenu::closeStuntDrive() {
    Show(chooseMenu, true);
    Show(stuntDrive, false);
}

void MainMenu::Continue() {
    click(nextWindowSfx);
    Show(PreGameUI, false);
    Show(menuUi, true);
}

// Remembers n so that clickRaceWindowCancel and Back know which window to close; an index out of
// range changes nothing.
void MainMenu::clickRaceWindow(int n) {
    if (n < 0 || n >= static_cast<int>(raceWindow.size())) return;
    raceWindowN = n;
    Show(menuCanvas, false);
    // Window 0 starts with its TypeSingle panel closed, whatever an earlier visit left open.
    if (n == 0) Show(TypeSingle, false);
    Show(raceWindow[n], true);
    click(clip);
}

void MainMenu::clickRaceWindowCancel() {
    if (raceWindowN >= 0 && raceWindowN < static_cast<int>(raceWindow.size()))
        Show(raceWindow[raceWindowN], false);
    Show(menuCanvas, true);
    click(clip);
}

void MainMenu::selectPers() {
    hideBanner();
    Show(selectPersUi, true);
    Show(menuUi, false);
}

void MainMenu::selectedMan() {
    Config::isMan = true;
    goStory();
}

void MainMenu::selectedWoman() {
    Config::isMan = false;
    goStory();
}

// Leaves selectPersUi as it is underneath the story, so backStory uncovers the driver choice
// again; difficulty is what closes both.
void MainMenu::goStory() {
    Show(menuUI, false);
    Show(story, true);
    if (auto* ads = AdMob_Manager::instance.get())
        ads->LoadBannerAd(AdSize::SmartBanner, AdPosition::Top, true, 0);
}

void MainMenu::openTypeSingle() {
    Show(TypeSingle, true);
    Show(typeMap, false);
}

void MainMenu::backTypeSingle() {
    Show(TypeSingle, false);
    Show(typeMap, true);
}

void MainMenu::openType() {
    Show(cam1, false);
    Show(cam2, true);
    refreshSquareSlots();
    hideBanner();
    Show(typeMap, true);
    Show(playerObject, false);
}

void MainMenu::closeType() {
    Show(cam2, false);
    Show(cam1, true);
    Show(typeMap, false);
    Show(playerObject, true);
}

// Keeps n in selectedMap, from which closeChoose finds the panel to hide.
void MainMenu::openChoose(int n) {
    if (n < 0 || n >= static_cast<int>(selectMap.size())) return;
    selectedMap = n;
    Show(selectMap[n], true);
    Show(typeMap, false);
}

void MainMenu::closeChoose() {
    if (selectedMap >= 0 && selectedMap < static_cast<int>(selectMap.size()))
        Show(selectMap[selectedMap], false);
    Show(typeMap, true);
}

// Shared end of the four difficulty buttons: level runs from 0 for easy to 3 for impossible and is
// stored in Config::difficult. No scene load is asked for here.
void MainMenu::difficulty(int level, const char* eventText) {
    Show(story, false);
    logClick(eventText);
    Config::difficult = level;
    // The choice is made: the menu comes back, whichever way the story was opened.
    Show(selectPersUi, false);
    Show(menuCanvas, true);
    Show(menuUI, true);
}

void MainMenu::playEasy() {
    difficulty(0, "Click Play Easy");
}
void MainMenu::playNormal() {
    difficulty(1, "Click Play Normal");
}
void MainMenu::playHard() {
    difficulty(2, "Click Play Hard");
}
void MainMenu::playImpossible() {
    difficulty(3, "Click Play Impossible");
}

void MainMenu::FreeRide() {
    PlayN(30);
}

// Prepares a drive and asks for the load. The car is settled first, because the editors, the click
// log and RandomAiIds all read Config::car afterwards.
void MainMenu::PlayN(int n) {
    keepOwnedCar();
    if (spoilerEditor) spoilerEditor->selectedCarChanged();
    if (rimEditor) rimEditor->selectedCarChanged();
    // A default only: Menu::StartLevel writes the level's own scene over it after this call,
    // before Update loads.
    Config::SelectedMap = SceneIndex::kOpenWorld;
    // Every n but 30 counts as multiplayer here, and 30 alone plays the start sound below.
    Config::multiplayer = n != 30;
    // An n without an entry in LevelN gives mode 0.
    Config::mapMode = n >= 0 && n < static_cast<int>(LevelN.size()) ? LevelN[n] : 0;
    Config::freeRide = true;
    logClick("Click Play Car " + std::to_string(Config::car + 1));
    refreshSquareSlots();
    if (n == 30) click(startClip);
    RandomAiIds();
    // With no time left to wait, the next Update that sees goLoad loads the scene.
    waitLoad = 0;
    goLoad = true;
    logScreen("Gameplay");
}

// Loads a fixed scene with LoadingUI on screen. Unlike PlayN it draws no opponents and leaves
// Config's multiplayer, mapMode and freeRide as they were. It also leaves waitLoad alone, so any
// time remaining there runs out before the load.
void MainMenu::playMap(int scene, const char* mapEvent, bool showInterstitial) {
    keepOwnedCar();
    if (spoilerEditor) spoilerEditor->selectedCarChanged();
    if (rimEditor) rimEditor->selectedCarChanged();
    Config::SelectedMap = scene;
    logClick("Click Play Car " + std::to_string(Config::car + 1));
    logClick(mapEvent);
    refreshSquareSlots();
    if (showInterstitial)
        if (auto* ads = AdMob_Manager::instance.get()) ads->ShowInterstitialAd(true, 0);
    Show(story, false);
    Show(menuUI, false);
    Show(LoadingUI, true);
    click(startClip);
    goLoad = true;
    logScreen("Gameplay");
    hideBanner();
}

void MainMenu::Play1() {
    playMap(SceneIndex::kMap1, "SELECTED MAP 1", false);
}
void MainMenu::Play2() {
    playMap(SceneIndex::kMap2, "SELECTED MAP 2", false);
}
void MainMenu::Play3() {
    playMap(SceneIndex::kMap3, "SELECTED MAP 2", true);
}

void MainMenu::Credits() {
    refreshSquareSlots();
    Show(menuCanvas, false);
    Show(creditsCanvas, true);
    click(clip);
}

void MainMenu::backCredits() {
    Show(menuCanvas, true);
    Show(creditsCanvas, false);
    click(clip);
}

void MainMenu::moregames() {
    logClick("Click More Games");
    logScreen("More Games");
    refreshSquareSlots();
    engine::Application::OpenURL(moreURL);
}

void MainMenu::rateGame() {
    logClick("Click Rate Game");
    refreshSquareSlots();
    engine::Application::OpenURL(rateURL);
}

void MainMenu::clickStory() {
    Show(menuCanvas, false);
    Show(story, true);
    click(clip);
}

void MainMenu::backStory() {
    // Opened from the driver choice, that is still there underneath; else the main panel is.
    Show(story, false);
    Show(menuCanvas, true);
    click(clip);
}

void MainMenu::backSelectPers() {
    Show(selectPersUi, false);
    Show(menuUi, true);
    click(clip);
}

namespace {
// Asks for activeInHierarchy, so a panel that is switched on under a hidden parent does not count
// as open.
bool shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}
}  // namespace

// Closes one screen per press, testing inner screens before those they were opened from; a new
// screen has to be placed in that order. If nothing matches, the press does nothing.
void MainMenu::Back() {
    // The consent screen must be answered, and a load in progress is not undone.
    if (shown(AdpersUI) || shown(LoadingUI) || goLoad) return;
    if (painting && painting->isPainting()) return painting->closePaint();
    if (shown(creditsCanvas)) return backCredits();
    // The story comes before the driver choice because goStory leaves that choice active below it.
    if (shown(story)) return backStory();
    if (shown(selectPersUi)) return backSelectPers();
    if (districtSelection && shown(districtSelection->select))
        return districtSelection->closeSelect();
    // Escape keeps the rim or spoiler choice, since it leaves through the same saveDisc call as
    // the button. Painting above is the opposite case and drops its marks.
    if (rimEditor && shown(rimEditor->wheelsUI)) return rimEditor->saveDisc();
    if (spoilerEditor && shown(spoilerEditor->spoilersUI)) return spoilerEditor->saveDisc();
    if (shown(spoilerUI)) return closeSelectSpoiler();
    if (shown(castomization)) return closeCastomization();
    if (shown(selectCar)) return closeSelectCar();
    for (std::size_t i = 0; i < selectMap.size(); ++i)
        if (shown(selectMap[i])) {
            // closeChoose hides the panel named by selectedMap, so it is pointed at the one found
            // open, however that was opened.
            selectedMap = static_cast<int>(i);
            return closeChoose();
        }
    if (shown(TypeSingle)) return backTypeSingle();
    if (shown(typeMap)) return closeType();
    // Inside a race window the stunt panel is the inner screen: the first press returns to
    // chooseMenu, the next closes the window.
    if (raceWindowN >= 0 && raceWindowN < static_cast<int>(raceWindow.size()) &&
        shown(raceWindow[raceWindowN]))
        return shown(stuntDrive) ? closeStuntDrive() : clickRaceWindowCancel();
    if (shown(PreGameUI)) return Continue();
}

void MainMenu::ShowPersonalisationScreen() {
    Show(AdpersUI, true);
}
void MainMenu::HidePersonalisationScreen() {
    Show(AdpersUI, false);
}

void MainMenu::BTCLICK_AdpersContinue() {
    if (auto* consent = PersonalisationManager::instance.get()) consent->OnContinueButtonClicked();
}

void MainMenu::BTCLICK_ClicklockSkip() {
    if (auto* lock = ClickLockManager::Instance.get()) lock->SkipClickLock();
}
