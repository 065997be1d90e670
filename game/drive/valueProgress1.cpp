/*
 * Runs a timed wait that ends in a button. Opening mutes the game and, outside the water case,
 * freezes the gauge's car; each frame then advances the timer and the bar, and closing resets both
 * for the next opening and releases the car. GO either reloads the scene or fills the tank and
 * swaps the screens back.
 */
#include "game/drive/valueProgress1.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdMob_Manager.h"
#include "game/core/Config.h"
#include "game/core/Show.h"
#include "game/drive/ResumeMotion.h"
#include "game/drive/pauseMenu.h"
#include "game/drive/valueProgress.h"
#include "game/promo/IAS_Manager.h"

void valueProgress1::OnEnable() {
    Show(playersObj, false);
    // Both saves must come before the zeroing below, or the saved pair would hold silence.
    if (!notVolumeDisable) Config::saveVolume = Config::volume;
    Config::saveMusic = Config::musicVolume;
    Config::volume = 0;
    Config::musicVolume = 0;
    // A sinking car goes on sinking under the drowned screen.
    if (waterScreen || !fuel || !fuel->rigid) return;
    rigid = fuel->rigid;
    // The motion is read before the body turns kinematic, so that OnDisable can hand it back
    // through ResumeMotion.
    velocit = rigid->velocity();
    angularVelocit = rigid->angularVelocity();
    rigid->isKinematic = true;
}

void valueProgress1::OnDisable() {
    promo::IAS_Manager::RefreshBanners(promo::IASAdSize::Square, false, nullptr);
    refueling = false;
    tim = 0;
    Show(loadingText, true);
    Show(goButton, false);
    if (rigid) {
        ResumeMotion::Resume(*rigid, velocit, angularVelocit);
        // Dropping the reference marks the body as released; a later close without a freeze then
        // resumes nothing.
        rigid = nullptr;
    }
    value = 0;
    if (bar) valueProgress::PlaceBar(*bar, value, coeficientPos, maxo);
}

void valueProgress1::Update() {
    calculate();
}

void valueProgress1::calculate() {
    // Draws the value of the previous step, so the bar trails the timer by a frame.
    if (bar) valueProgress::PlaceBar(*bar, value, coeficientPos, maxo);
    value = timMax > 0 ? tim / timMax : 1;
    if (refueling) return;
    if (tim < timMax) {
        tim += engine::Time::deltaTime();
        return;
    }
    // The last step can overshoot, say to 3.02 of 3; the clamp makes the next step's value exactly
    // 1.
    tim = timMax;
    Show(loadingText, false);
    Show(goButton, true);
    refueling = true;
}

void valueProgress1::GO() {
    AdMob_Manager* ads = AdMob_Manager::instance.get();
    if (ads) ads->HideBannerAd(false);
    if (waterScreen) {
        if (ads) ads->ShowInterstitialAd(true, 0);
        // The reload builds a drive that plays at the live volumes: give them back first.
        Config::volume = Config::saveVolume;
        Config::musicVolume = Config::saveMusic;
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
        return;
    }
    Config::fuelNow = Config::fuelMax;
    if (ads) ads->ShowInterstitialAd(true, 0);
    Show(RefuelScreen, false);
    Show(GameplayScreen, true);
    // The gauge skips its drain while this flag is set, so clearing it starts fuel use again, now
    // with a full tank.
    if (fuel) fuel->refueling = false;
    if (pause) {
        pause->waitRefuel = true;
        pause->afterFuel();
    }
}
