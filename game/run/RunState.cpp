/*
 * Puts the game's class-level state back to its start values, so that a new run or test world does
 * not inherit the last one's choices or pointers. Reset writes the Config fields and the simple
 * flags itself, and calls on the classes that keep further state to clear their own. It belongs
 * before a world is built: with a menu alive, Instance would be cleared under it.
 */
#include "game/run/RunState.h"

#include "game/ads/AdMob_Manager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/analytics/FirebaseMessagingManager.h"
#include "game/consent/CrossPlatformManager.h"
#include "game/consent/PersonalisationManager.h"
#include "game/consent/PreCloseScreen.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/drive/RewindManager.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/stoptime.h"
#include "game/stunts/GameHolder.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Menu.h"
#include "game/menus/SelectColor.h"
#include "game/menus/SelectDisc.h"
#include "game/menus/spoilerCar.h"
#include "game/menus/TexturePainter.h"
#include "game/native/QuartoCore.h"
#include "game/promo/IAS_Manager.h"

namespace {

void resetConfig() {
    Config::currentSpoiler.reset();
    Config::wasPreview = false;
    // ExampleScene::Start reads this, so a fresh run begins with swipe control.
    Config::isSwipe = true;
    Config::volume = 1;
    Config::musicVolume = 0.5f;
    Config::saveVolume = 1;
    Config::saveMusic = 0.5f;
    Config::car = 0;
    Config::Quality = 0;
    Config::fuelNow = 120;  // a full tank, as every run starts with
    Config::fuelMax = 120;
    Config::stars = 0;
    Config::w1count = Config::w2count = Config::w3count = 0;
    Config::loadingIcon = 0;
    Config::difficult = 0;
    Config::isMan = false;
    Config::isGarage = false;
    Config::SelectedMap = 0;
    Config::mapMode = 0;
    Config::multiplayer = false;
    Config::mapNumber = 0;
    // With this and multiplayer both false, playerPosition counts race progress.
    Config::freeRide = false;
    // A changed link goes back to the store page kept in GameSettings.
    Config::rateLink = GameSettings::storePage;
    Config::aiCarsIds = {};
    Config::retryAdShowed = false;
    Config::musicN = 0;
    Config::stopTime = nullptr;
}

}  // namespace

void RunState::Reset() {
    resetConfig();
    GameManager::prim = GameManager::sec = GameManager::mel = 0;
    GameManager::randomEquip = false;
    // A pointer left from an earlier world would lead to a menu that is gone.
    MainMenu::Instance = nullptr;
    MainMenu::goLoad = false;
    MainMenu::MenuOnce = false;
    Menu::_instance = nullptr;
    SelectColor::ResetStatics();
    spoilerCar::mesh = nullptr;
    SelectDisc::ResetStatics();
    TexturePainter::ResetClassState();
    pauseMenu::isPause = false;
    stoptime::ResetClassState();
    RewindManager::ResetClassState();
    GameHolder::ResetClassState();
    // The service managers keep their own lists of class-level state.
    AdMob_Manager::ResetClassState();
    FirebaseManager::ResetClassState();
    FirebaseMessagingManager::ResetClassState();
    PersonalisationManager::ResetClassState();
    CrossPlatformManager::ResetClassState();
    QuartoCore::ResetClassState();
    PreCloseScreen::ResetStatics();
    promo::IAS_Manager::ResetClassState();
}
