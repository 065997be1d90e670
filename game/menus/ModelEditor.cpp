/*
 * These functions keep no state: they act on the ModelEditorScreens handed in, while each editor
 * holds its own table of owned models. Open starts with the unlock button and price hidden,
 * ShowPrice sets them for the model paged to, and Buy hides them again once the coins are taken.
 * Close gives the view back to the menu.
 */
#include "game/menus/ModelEditor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"

namespace ModelEditor {

// The menu camera has its object and its component switched off separately, and Close turns both
// back on, so a switch added here needs its counterpart there.
void Open(const ModelEditorScreens& s) {
    if (s.menuCam) s.menuCam->gameObject().SetActive(false);
    Show(s.unlockButton, false);
    Show(s.price, false);
    Show(s.menuUI, false);
    if (s.menuCam) s.menuCam->setEnabled(false);
    if (s.editorCam) {
        s.editorCam->setEnabled(true);
        s.editorCam->gameObject().SetActive(true);
    }
    Show(s.editorUI, true);
    if (s.sfx && s.unlockSfx) s.sfx->play(s.unlockSfx);
}

void Close(const ModelEditorScreens& s) {
    if (s.editorCam) s.editorCam->gameObject().SetActive(false);
    Show(s.editorUI, false);
    if (s.menuCam) {
        s.menuCam->gameObject().SetActive(true);
        s.menuCam->setEnabled(true);
    }
    Show(s.menuUI, true);
    if (s.sfx && s.unlockSfx) s.sfx->play(s.unlockSfx);
    Show(s.editorUI2, false);
}

void ShowPrice(const ModelEditorScreens& s, bool owned, int cost) {
    Show(s.unlockButton, !owned);
    Show(s.price, !owned);
    if (!owned && s.priceText) s.priceText->text = std::to_string(cost);
}

bool Buy(const ModelEditorScreens& s, int model, int cost, const std::string& openKey,
         const char* what) {
    using engine::PlayerPrefs;
    int coins = PlayerPrefs::GetCount(Keys::coins, 0);
    // The balance must exceed the cost: at a cost of 500, 501 coins buy the model and leave 1,
    // while 500 are refused. The test comes before any write, so a refusal leaves prefs and
    // screens as they were.
    if (coins <= cost) return false;
    Show(s.unlockButton, false);
    Show(s.price, false);
    // This records ownership in the prefs only; on true the caller has to update its own table as
    // well.
    PlayerPrefs::SetInt(openKey, 1);
    PlayerPrefs::SetInt(Keys::coins, coins - cost);
    engine::Debug::Log(std::string("BOUGHT ") + what + " " + std::to_string(model) + " FOR " +
                       std::to_string(cost));
    return true;
}

ModelEditorScreens Screens(
    engine::Ref<engine::GameObject> menuUI, engine::Ref<engine::GameObject> editorUI,
    engine::Ref<engine::GameObject> editorUI2, engine::Ref<engine::Camera> menuCam,
    engine::Ref<engine::Camera> editorCam, engine::Ref<engine::GameObject> price,
    engine::Ref<engine::GameObject> unlockButton, engine::Ref<engine::ui::Text> priceText,
    engine::Ref<sfxPlay> sfx, std::shared_ptr<const engine::AudioClip> unlockSfx) {
    return {.menuUI = std::move(menuUI),
            .editorUI = std::move(editorUI),
            .editorUI2 = std::move(editorUI2),
            .menuCam = std::move(menuCam),
            .editorCam = std::move(editorCam),
            .price = std::move(price),
            .unlockButton = std::move(unlockButton),
            .priceText = std::move(priceText),
            .sfx = std::move(sfx),
            .unlockSfx = std::move(unlockSfx)};
}

// In C++ the remainder of a negative number is negative, hence the added models and second
// remainder: from 0 a step of -1 among 5 gives -1, then 4, while 4 plus 1 gives 0. models must not
// be 0, as that would divide by zero.
int Paged(int current, int step, int models) {
    return ((current + step) % models + models) % models;
}

}  // namespace ModelEditor
