/*
 * Builds the interface for two managers and hands each one the objects it controls. The click lock
 * gets a full-screen blocker and a skip button on a canvas that outlives scene loads; the consent
 * manager gets a button on the menu's main screen. Visibility after that is up to the managers.
 */
#include "content/scenes/ConsentScreens.h"

#include "content/scenes/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/consent/ClickLockManager.h"
#include "game/consent/PersonalisationManager.h"

namespace scenes {
namespace {
// Over the game's screens, under the interstitial's wait screen and the adverts.
constexpr int kClickLockSortingOrder = 800;
}  // namespace

void BuildClickLockScreen(ClickLockManager& manager) {
    engine::GameObject* canvas = uikit::Canvas("ClickLockCanvas", kClickLockSortingOrder);
    engine::DontDestroyOnLoad(canvas);
    // The blocker takes every tap while a lock is up.
    engine::GameObject* blocker =
        uikit::Panel(canvas->transform(), "ClickLockBlocker", {0.02f, 0.03f, 0.06f, 0.88f});
    uikit::Label(blocker->transform(), "ClickLockText", "PLEASE WAIT",
                 {.position = {0, 20}, .size = {800, 80}}, 40);
    engine::Ref<ClickLockManager> target = &manager;
    engine::GameObject* skip =
        &uikit::Button(blocker->transform(), "SkipClickLock", "SKIP",
                       {.position = {-40, 40}, .size = {180, 60}, .anchor = {1, 0}},
                       uikit::Call(target, &ClickLockManager::SkipClickLock), uikit::kButtonDark)
             ->gameObject();
    // The skip button is hidden on its own as well as through its parent, so showing the blocker
    // does not reveal it; the manager has to turn it on separately.
    skip->SetActive(false);
    blocker->SetActive(false);
    manager.container = blocker;
    manager.skipOverlay = skip;
}

void BuildPrivacyOptionsButton(engine::Transform& mainScreen) {
    PersonalisationManager* consent = PersonalisationManager::instance.get();
    // Without a consent manager the menu simply has no privacy button.
    if (!consent) return;
    engine::Ref<PersonalisationManager> target = consent;
    engine::GameObject* button = &uikit::Button(
                                      mainScreen, "ShowPrivacyOptionsForm", "PRIVACY",
                                      {.position = {48, 36}, .size = {200, 56}, .anchor = {0, 0}},
                                      [target] {
                                          if (target) target->ShowPrivacyOptionsForm("Loading");
                                      },
                                      uikit::kButtonDark)
                                      ->gameObject();
    consent->privacyOptions = button;
    // Must come after the assignment above, so that the new button gets its right visibility at
    // once instead of waiting for the next consent change.
    consent->UpdatePrivacyButton();
}

}  // namespace scenes
