/*
 * Swaps the main screen and the exit screen when the back key goes down. Update goes by which of
 * the two objects is active in the hierarchy, not by isPreclose, and calls Open or Close at most
 * once per frame. Open records in isbaner whether it took a banner down, and Close uses that
 * record to decide whether to bring one back.
 */
#include "game/consent/PreCloseScreen.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ads/AdMob_Manager.h"
#include "game/consent/ClickLockManager.h"
#include "game/menus/MainMenu.h"
#include "game/promo/IAS_Manager.h"

bool PreCloseScreen::isPreclose = false;
bool PreCloseScreen::isWaitAd = false;

namespace {

void RefreshPromo(promo::IASAdSize shape) {
    promo::IAS_Manager::RefreshBanners(shape, false, nullptr);
}

// A missing reference counts as hidden, and so does an object under an inactive parent.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

void PreCloseScreen::ResetStatics() {
    isPreclose = false;
    isWaitAd = false;
}

void PreCloseScreen::OnDestroy() {
    // The flag outlives the scene; a screen that goes with its scene is no longer open.
    if (Shown(PreClose)) isPreclose = false;
}

void PreCloseScreen::Update() {
    if (!engine::Input::GetKeyDown(kBackKey) || MainMenu::goLoad) return;
    // Tested first, with a return: Close makes the menu active again, so falling through could
    // reopen the screen on the same key press.
    if (Shown(PreClose)) {
        Close();
        return;
    }
    // Under a click lock the menu waits for something; the back key waits with it.
    const ClickLockManager* lock = ClickLockManager::Instance.get();
    if (Shown(menu) && !(lock && lock->isVisible)) Open();
}

void PreCloseScreen::Open() {
    AdMob_Manager* ads = AdMob_Manager::instance.get();
    // Without an ad manager or with an empty list this becomes false, and Close then leaves the
    // banner alone.
    isbaner = ads && !ads->bannerIsVisible.empty() && ads->bannerIsVisible[0];
    if (isbaner) ads->HideBannerAd(false);
    RefreshPromo(promo::IASAdSize::Tall);
    if (menu) menu->SetActive(false);
    if (PreClose) PreClose->SetActive(true);
    isPreclose = true;
}

void PreCloseScreen::Close() {
    RefreshPromo(promo::IASAdSize::Square);
    if (PreClose) PreClose->SetActive(false);
    if (menu) menu->SetActive(true);
    if (isbaner) {
        // Cleared so that a second Close without an Open between them shows no banner.
        isbaner = false;
        if (AdMob_Manager* ads = AdMob_Manager::instance.get()) ads->ShowBannerAd(0, false);
    }
    isPreclose = false;
    if (!psCheck) engine::Time::setTimeScale(1);
}

void PreCloseScreen::Resume() {
    Close();
}

void PreCloseScreen::rateClick() {
    if (!rateUrl.empty()) engine::Application::OpenURL(rateUrl);
}

void PreCloseScreen::Quito() {
    engine::Application::Quit();
}
