/*
 * Switches a driving scene between play, pause, water respawn, refuelling, race end and scene
 * change by showing panels, setting the time scale and restoring volumes. The button handlers act
 * at once or arm a flag with a countdown, and Update runs the countdowns: goWaitFinish brings up
 * the finish panel, goLoad ends in the menu scene or back in the drive, and waterLoading calls
 * waterRespawn until it is done. Volumes go through a saved pair in Config, which pause fills and
 * restoreVolumes reads back.
 */
#include "game/drive/pauseMenu.h"

#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RCC_Camera.h"
#include "engine/vehicle/RCC_CarControllerV3.h"
#include "engine/vehicle/RCC_Settings.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"
#include "game/drive/DrowInWater.h"
#include "game/drive/SelectCar.h"
#include "game/drive/StopBody.h"
#include "game/drive/WaterPoints.h"
#include "game/drive/stoptime.h"
#include "game/menus/MainMenu.h"
#include "game/promo/IAS_Manager.h"

bool pauseMenu::isPause = false;

namespace {

void refreshSlots(promo::IASAdSize size) {
    if (auto* ias = promo::IAS_Manager::instance.get()) ias->RefreshBanners(size, false, nullptr);
}
}  // namespace

void pauseMenu::Start() {
    // The flag is static and outlives the scene, so each start clears it.
    isPause = false;
    if (Config::mapMode == 5 || Config::multiplayer) {
        if (respBtn) respBtn->SetActive(false);
        if (menBtn) menBtn->SetActive(true);
    }
}

void pauseMenu::playClick() {
    if (sfx && click) sfx->play(click);
}

void pauseMenu::showInterstitial() {
    if (auto* ads = AdMob_Manager::instance.get()) ads->ShowInterstitialAd(true, 0);
}

// Copies back the pair that pause saved; calling it again with the same pair changes nothing.
void pauseMenu::restoreVolumes() {
    Config::volume = Config::saveVolume;
    Config::musicVolume = Config::saveMusic;
}

void pauseMenu::Update() {
    float dt = engine::Time::deltaTime();
    if (goWaitFinish) {
        waitFinishTime -= dt;
        if (waitFinishTime <= 0) {
            Show(completeRaceUI, true);
            goWaitFinish = false;
        }
    }
    if (goLoad) {
        waitLoad -= dt;
        if (waitLoad <= 0) {
            // One countdown serves two ends: with waitRefuel set it returns to the drive,
            // otherwise it loads the menu. The flag is cleared so that the next countdown leads to
            // the menu again.
            if (waitRefuel) {
                reGo();
                waitRefuel = false;
            } else {
                engine::SceneManager::LoadScene(SceneIndex::kMenu);
            }
            goLoad = false;
        }
    }
    if (waterLoading) waterRespawn();

    if (engine::Input::GetKeyDown("escape")) {
        // A respawn, a finished race or a pending load is in charge of the panels, so escape must
        // not open or close the pause over it.
        if (waterLoading || finishedRace || goLoad) return;
        if (refuel && refuel->activeInHierarchy()) return;
        // The intro or the stunt tutorial has the screen: a pause there could not be seen.
        if (allUI2 && !allUI2->activeInHierarchy()) return;
        if (isPause)
            resume();
        else
            pause();
    }
}

// Must not run while already paused by it: a second call would save the zeroed volumes as the ones
// to restore. Update checks isPause before calling it for the escape key.
void pauseMenu::pause() {
    if (timewindManager) timewindManager->setEnabled(false);
    if (auto* ads = AdMob_Manager::instance.get()) ads->HideBannerAd(false);
    Show(controlsUI, false);
    Show(pauseUI, true);
    isPause = true;
    stoptime::globalWork = false;
    if (Config::stopTime) Config::stopTime->setEnabled(false);
    engine::Time::setTimeScale(0);
    playClick();
    Config::saveVolume = Config::volume;
    Config::saveMusic = Config::musicVolume;
    Config::volume = 0;
    Config::musicVolume = 0;
}

// Ends a pause from either pause or pauseCar; waterRespawn also uses it to return to the drive.
void pauseMenu::resume() {
    refreshSlots(promo::IASAdSize::Square);
    isPause = false;
    pausoCar = false;
    engine::Time::setTimeScale(Play::kPace);
    stoptime::globalWork = true;
    if (timewindManager) timewindManager->setEnabled(true);
    if (Config::stopTime) Config::stopTime->setEnabled(true);
    playClick();
    restoreVolumes();
    Show(controlsUI, true);
    Show(pauseUI, false);
}

void pauseMenu::pauseCar() {
    pausoCar = true;
    // The rewind manager sets the time scale every frame while it is on.
    if (timewindManager) timewindManager->setEnabled(false);
    Show(pauseUI, true);
    isPause = true;
    // The slow-motion controller would put its pace back on the next frame.
    stoptime::globalWork = false;
    // In multiplayer the time scale is left alone, so the world runs on behind the panel.
    if (!Config::multiplayer) engine::Time::setTimeScale(0);
    playClick();
}

void pauseMenu::commonExit() {
    if (auto* failed = engine::GameObject::Find("FailedUI")) failed->SetActive(false);
    Show(pauseUI, false);
    Show(controlsUI, false);
    Show(UnWater, false);
    Show(completeRaceUI, false);
}

void pauseMenu::Restart() {
    MainMenu::RandomAiIds();
    // The flag lives in Config and flips on each restart, so the ad is asked for on every second
    // one: asked, skipped, asked.
    if (Config::retryAdShowed) {
        Config::retryAdShowed = false;
        engine::Debug::Log("ADMOB RETRY NOT SHOW");
    } else {
        showInterstitial();
        Config::retryAdShowed = true;
        engine::Debug::Log("ADMOB RETRY SHOW");
    }
    LeaveForLoad();
    engine::SceneManager::LoadScene(SceneIndex::kOpenWorld);
}

void pauseMenu::LeaveForLoad() {
    playClick();
    engine::Time::setTimeScale(Play::kPace);
    stoptime::globalWork = true;
    commonExit();
    restoreVolumes();
}

void pauseMenu::nextLevel() {
    MainMenu::RandomAiIds();
    if (auto* failed = engine::GameObject::Find("FailedUI")) failed->SetActive(false);
    Show(pauseUI, false);
    Show(controlsUI, false);
    Show(UnWater, false);
    Show(loadingScreen, true);
    showInterstitial();
    Show(completeRaceUI, false);
    refreshSlots(promo::IASAdSize::Tall);
    Config::isGarage = false;
    Config::mapNumber += 1;
    // The mode cycles 0, 1, 2, 0, and any value above 1 goes back to 0.
    Config::mapMode = Config::mapMode <= 1 ? Config::mapMode + 1 : 0;
    using engine::RCC_Settings;
    RCC_Settings::SetBehavior(Config::mapMode == 1 ? RCC_Settings::BehaviorType::Drift
                                                   : RCC_Settings::BehaviorType::Racing);
    int current = engine::SceneManager::GetActiveScene().buildIndex;
    // After the last map comes the open world again; the menu is never the next level.
    int next = current == SceneIndex::kLastMap ? SceneIndex::kOpenWorld : current + 1;
    if (next == SceneIndex::kMenu) next = SceneIndex::kMap2;
    engine::SceneManager::LoadScene(next);
}

void pauseMenu::leave(bool toGarage) {
    // Multiplayer leaves through the goLoad countdown, and a wait of 0 ends it on the next Update;
    // otherwise the menu is loaded at the end of this method.
    if (Config::multiplayer) {
        waitLoad = 0;
        goLoad = true;
    }
    restoreVolumes();
    engine::AudioListener::setPause(true);
    playClick();
    engine::Time::setTimeScale(Play::kPace);
    commonExit();
    if (!Config::freeRide) showInterstitial();
    refreshSlots(promo::IASAdSize::Tall);
    Config::isGarage = toGarage;
    if (!Config::multiplayer) engine::SceneManager::LoadScene(SceneIndex::kMenu);
}

// Like leave(false), but the load goes through the countdown in every mode.
void pauseMenu::MenuINIT() {
    if (!Config::freeRide) showInterstitial();
    engine::AudioListener::setPause(true);
    playClick();
    engine::Time::setTimeScale(Play::kPace);
    commonExit();
    refreshSlots(promo::IASAdSize::Tall);
    waitLoad = 0;
    goLoad = true;
    Config::isGarage = false;
}

// Shows the loading screen for waitRefuelT seconds, 1.5 by default, after which Update calls reGo.
// waitRefuel has to be set by then, or the countdown ends in the menu scene.
void pauseMenu::afterFuel() {
    showInterstitial();
    playClick();
    if (!Config::multiplayer) engine::Time::setTimeScale(Play::kPace);
    waitLoad = waitRefuelT;
    Show(pauseUI, false);
    Show(controlsUI, false);
    Show(loadingScreen, true);
    goLoad = true;
    engine::AudioListener::setPause(false);
}

void pauseMenu::reGo() {
    waitLoad = maxWait;
    Show(pauseUI, false);
    Show(loadingScreen, false);
    Show(controlsUI, true);
    Show(completeRaceUI, false);
    restoreVolumes();
    Show(playersObj, true);
}

// The finish panel follows 1.25 s later through Update. Nothing in this class clears finishedRace,
// so escape has no effect from here on.
void pauseMenu::PlayerFinishedRace(engine::Component*) {
    waitFinishTime = 1.25f;
    finishedRace = true;
    Show(controlsUI, false);
    goWaitFinish = true;
}

engine::GameObject* pauseMenu::carThatFell() const {
    // The car being driven (a parked or traffic car too); the own car when nothing is.
    if (carRigid) return &carRigid->gameObject();
    // Null when there is neither a driven nor an own car; the respawn then moves nothing but still
    // closes the water screen.
    return moveon && moveon->firstCar ? moveon->firstCar.get() : nullptr;
}

// Update calls this on each frame while waterLoading is set. The first calls only count waterWait
// down, 2 s by default; the call that finds it used up does the whole respawn in one go.
void pauseMenu::waterRespawn() {
    engine::Time::setTimeScale(Play::kPace);
    if (waterWait > 0) {
        waterWait -= engine::Time::deltaTime();
        return;
    }
    if (!intShowed) {
        showInterstitial();
        intShowed = true;
    }
    DrowInWater* detector = drowWwater.get();
    SelectCar* spawner = moveon.get();
    bool driverFell = detector && detector->playerInWater;
    // Tries the nearest exit point, then the spawn point; with neither it returns null and the
    // body stays where it is.
    auto exitFor = [&](engine::Transform& who) -> engine::Transform* {
        if (waterPoints)
            if (engine::Transform* p = waterPoints->ClosePoint(who)) return p;
        if (spawner && spawner->spawnPos) {
            engine::Debug::Log("Water respawn: no exit point, back to the spawn point");
            return &spawner->spawnPos->transform();
        }
        engine::Debug::LogWarning("Water respawn: no exit point and no spawn point");
        return nullptr;
    };
    if (driverFell) {
        if (detector->playersingle) {
            engine::Transform& driver = detector->playersingle->transform();
            if (engine::Transform* p = exitFor(driver)) {
                driver.SetPositionAndRotation(p->position(), p->rotation());
                engine::Debug::Log("Water respawn: the driver out at " + p->gameObject().name());
            }
        }
        // Comes after the driver's move, so the spawner finds the driver already at the exit.
        if (spawner) spawner->moveCarToPlayer();
        if (detector->camPlayer) detector->camPlayer->setEnabled(true);
    } else if (engine::GameObject* fell = carThatFell()) {
        // Speed is taken away before the move, so the car does not carry it to the exit.
        if (auto* body = fell->GetComponent<engine::Rigidbody>()) body->setVelocity({});
        // Kept now, because the move overwrites the position and the log line needs the old one.
        engine::Vec3 inWater = fell->transform().position();
        if (engine::Transform* p = exitFor(fell->transform())) {
            fell->transform().setPosition(p->position());
            fell->transform().setEulerAngles(p->eulerAngles());
            // Where it was taken from, so a reader of the log can tell the exit was the nearest.
            char from[64];
            std::snprintf(from, sizeof from, " (from %.1f, %.1f)", inWater.x, inWater.z);
            engine::Debug::Log("Water respawn: " + fell->name() + " out at " +
                               p->gameObject().name() + from);
        }
        if (spawner && !spawner->inCar) {
            spawner->moveToCar();
            if (detector && detector->camPlayer) detector->camPlayer->setEnabled(true);
        }
        StopBody(*fell);
    }
    Show(UnWater, false);
    resume();
    Show(allUI, true);
    Show(allUI2, true);
    // Ends the calls from Update; the refilled wait below gives the next fall its full delay.
    waterLoading = false;
    waterWait = maxWaterWait;
    if (detector) detector->Drowned = false;
    if (!driverFell) {
        stoptime::returnStop = true;
        if (camera) camera->ChangeCamera(engine::RCC_Camera::CameraMode::TPS);
    }
    intShowed = false;
    restoreVolumes();
}
