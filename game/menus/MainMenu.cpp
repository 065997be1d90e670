#include "game/menus/MainMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ads/AdMob_Manager.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/consent/ClickLockManager.h"
#include "game/consent/PersonalisationManager.h"
#include "game/core/Config.h"
#include "game/core/GameSettings.h"
#include "game/core/Keys.h"
#include "game/core/sfxPlay.h"
#include "game/promo/IAS_Manager.h"

using engine::PlayerPrefs;

engine::Ref<MainMenu> MainMenu::Instance;
bool MainMenu::goLoad = false;
bool MainMenu::MenuOnce = false;

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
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

void MainMenu::ResetStatics() {
    Instance = nullptr;
    goLoad = false;
    MenuOnce = false;
}

void MainMenu::Awake() {
    if (!Instance) Instance = this;
    if (moreURL.empty()) moreURL = GameSettings::moreGamesPage;
    if (rateURL.empty()) rateURL = GameSettings::storePage;
    Config::car =
        PlayerPrefs::HasKey(Keys::PLAYERCARSELECT) ? PlayerPrefs::GetInt(Keys::PLAYERCARSELECT) : 0;
    latestOpened = Config::car;
    if (Config::car >= 0 && Config::car < static_cast<int>(playerCar.size()))
        show(playerCar[Config::car], true);
    // The driving scene registers its on-screen controls again.
    for (const char* axis : {"Analog X", "Analog Y", "Horizontal", "Vertical"})
        engine::CrossPlatformInputManager::UnRegisterVirtualAxis(axis);
    for (const char* button : {"Jump", "Sprint"})
        engine::CrossPlatformInputManager::UnRegisterVirtualButton(button);
    engine::AudioListener::pause = false;
}

void MainMenu::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void MainMenu::Start() {
    StartRoutine(StartMenu());
}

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
    engine::Ref<MainMenu> self = this;
    consent->OnShowScreen.push_back([self] {
        if (self) self->ShowPersonalisationScreen();
    });
    consent->OnHideScreen.push_back([self] {
        if (self) self->HidePersonalisationScreen();
    });
    consent->DoAuthFlow(
        [self] {
            if (!self) return;
            self->Init();
            MenuOnce = true;
        },
        false, "Loading");
}

void MainMenu::Init() {
    bool unique = Config::car > 15;
    show(lock1, !unique);
    show(lock2, unique);
    if (Config::isGarage) openSelectCar();
}

void MainMenu::Update() {
    if (!goLoad) return;
    waitLoad -= engine::Time::deltaTime();
    if (waitLoad <= 0) {
        goLoad = false;
        engine::SceneManager::LoadScene(Config::SelectedMap);
    }
}

void MainMenu::RandomAiIds() {
    bool filled[4] = {false, false, false, false};
    for (int pass = 0; pass < 200; ++pass) {
        if (filled[3]) break;
        for (int slot = 0; slot < 4; ++slot) {
            bool earlierFilled = true;
            for (int k = 0; k < slot; ++k) earlierFilled &= filled[k];
            if (!earlierFilled || filled[slot]) continue;
            int draw = engine::Random::Range(0, 15);
            bool clash = draw == Config::car;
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
    show(cam1, false);
    show(menuUi, false);
    show(castomizationCam, true);
    show(castomization, true);
    click(clip);
}

void MainMenu::closeCastomization() {
    show(cam1, true);
    show(menuUi, true);
    show(castomizationCam, false);
    show(castomization, false);
    click(clip);
}

void MainMenu::openSelectSpoiler() {
    show(castomizationCam, false);
    show(castomization, false);
    show(spoilerCam, true);
    show(spoilerUI, true);
    click(clip);
}

void MainMenu::closeSelectSpoiler() {
    show(castomizationCam, true);
    show(castomization, true);
    show(spoilerCam, false);
    show(spoilerUI, false);
    click(clip);
}

void MainMenu::openSelectCar() {
    click(nextWindowSfx);
    refreshSquareSlots();
    show(menuUi, false);
    show(selectCar, true);
    latestOpened = Config::car;
}

void MainMenu::closeSelectCar() {
    click(nextWindowSfx);
    show(selectCar, false);
    show(menuUi, true);
    Config::car = latestOpened;
    PlayerPrefs::SetInt(Keys::PLAYERCARSELECT, latestOpened);
    bool unique = Config::car > 15;
    show(lock2, unique);
    show(lock1, !unique);
}

void MainMenu::openStuntDrive() {
    show(chooseMenu, false);
    show(stuntDrive, true);
}

void MainMenu::closeStuntDrive() {
    show(chooseMenu, true);
    show(stuntDrive, false);
}

void MainMenu::Continue() {
    click(nextWindowSfx);
    show(PreGameUI, false);
    show(menuUi, true);
}

void MainMenu::clickRaceWindow(int n) {
    if (n < 0 || n >= static_cast<int>(raceWindow.size())) return;
    raceWindowN = n;
    show(menuCanvas, false);
    if (n == 0) show(TypeSingle, false);
    show(raceWindow[n], true);
    click(clip);
}

void MainMenu::clickRaceWindowCancel() {
    if (raceWindowN >= 0 && raceWindowN < static_cast<int>(raceWindow.size()))
        show(raceWindow[raceWindowN], false);
    show(menuCanvas, true);
    click(clip);
}

void MainMenu::selectPers() {
    hideBanner();
    show(selectPersUi, true);
    show(menuUi, false);
}

void MainMenu::selectedMan() {
    Config::isMan = true;
    goStory();
}

void MainMenu::selectedWoman() {
    Config::isMan = false;
    goStory();
}

void MainMenu::goStory() {
    show(menuUI, false);
    show(story, true);
    if (auto* ads = AdMob_Manager::instance.get())
        ads->LoadBannerAd(AdSize::SmartBanner, AdPosition::Top, true, 0);
}

void MainMenu::openTypeSingle() {
    show(TypeSingle, true);
    show(typeMap, false);
}

void MainMenu::backTypeSingle() {
    show(TypeSingle, false);
    show(typeMap, true);
}

void MainMenu::openType() {
    show(cam1, false);
    show(cam2, true);
    refreshSquareSlots();
    hideBanner();
    show(typeMap, true);
    show(playerObject, false);
}

void MainMenu::closeType() {
    show(cam2, false);
    show(cam1, true);
    show(typeMap, false);
    show(playerObject, true);
}

void MainMenu::openChoose(int n) {
    if (n < 0 || n >= static_cast<int>(selectMap.size())) return;
    selectedMap = n;
    show(selectMap[n], true);
    show(typeMap, false);
}

void MainMenu::closeChoose() {
    if (selectedMap >= 0 && selectedMap < static_cast<int>(selectMap.size()))
        show(selectMap[selectedMap], false);
    show(typeMap, true);
}

void MainMenu::difficulty(int level, const char* eventText) {
    show(story, false);
    logClick(eventText);
    Config::difficult = level;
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

void MainMenu::PlayN(int n) {
    Config::SelectedMap = 2;
    Config::multiplayer = n != 30;
    Config::mapMode = n >= 0 && n < static_cast<int>(LevelN.size()) ? LevelN[n] : 0;
    Config::freeRide = true;
    logClick("Click Play Car " + std::to_string(Config::car + 1));
    refreshSquareSlots();
    if (n == 30) click(startClip);
    RandomAiIds();
    waitLoad = 0;
    goLoad = true;
    logScreen("Gameplay");
}

void MainMenu::playMap(int scene, const char* mapEvent, bool showInterstitial) {
    Config::SelectedMap = scene;
    logClick("Click Play Car " + std::to_string(Config::car + 1));
    logClick(mapEvent);
    refreshSquareSlots();
    if (showInterstitial)
        if (auto* ads = AdMob_Manager::instance.get()) ads->ShowInterstitialAd(true, 0);
    show(story, false);
    show(menuUI, false);
    show(LoadingUI, true);
    click(startClip);
    goLoad = true;
    logScreen("Gameplay");
    hideBanner();
}

void MainMenu::Play1() {
    playMap(3, "SELECTED MAP 1", false);
}
void MainMenu::Play2() {
    playMap(5, "SELECTED MAP 2", false);
}
void MainMenu::Play3() {
    playMap(6, "SELECTED MAP 2", true);
}

void MainMenu::Credits() {
    refreshSquareSlots();
    show(menuCanvas, false);
    show(creditsCanvas, true);
    click(clip);
}

void MainMenu::backCredits() {
    show(menuCanvas, true);
    show(creditsCanvas, false);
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
    show(menuCanvas, false);
    show(story, true);
    click(clip);
}

void MainMenu::ShowPersonalisationScreen() {
    show(AdpersUI, true);
}
void MainMenu::HidePersonalisationScreen() {
    show(AdpersUI, false);
}

void MainMenu::BTCLICK_AdpersContinue() {
    if (auto* consent = PersonalisationManager::instance.get()) consent->OnContinueButtonClicked();
}

void MainMenu::BTCLICK_ClicklockSkip() {
    if (auto* lock = ClickLockManager::instance.get()) lock->SkipClickLock();
}
