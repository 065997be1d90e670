#pragma once
// What the garage's model editors (rims, spoilers) share: opening and closing
// the editor's camera and screens, the price of the model on show, buying it
// with coins and paging through the models. Each editor hands over its own
// screens; the behaviour stays the editors'.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class Camera;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine
class sfxPlay;

struct ModelEditorScreens {
    engine::Ref<engine::GameObject> menuUI, editorUI, editorUI2;
    engine::Ref<engine::Camera> menuCam, editorCam;
    engine::Ref<engine::GameObject> price, unlockButton;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<sfxPlay> sfx;
    std::shared_ptr<const engine::AudioClip> unlockSfx;
};

namespace ModelEditor {

// Whether `n` indexes `v` (the editors' tables come from the scene and may be short).
template <class T>
bool inRange(int n, const std::vector<T>& v) {
    return n >= 0 && n < static_cast<int>(v.size());
}

// The menu camera and screen give way to the editor's; the unlock button and price wait.
void Open(const ModelEditorScreens& s);
// Back from the editor to the menu.
void Close(const ModelEditorScreens& s);
// An owned model hides the price and the unlock button; another shows its price.
void ShowPrice(const ModelEditorScreens& s, bool owned, int cost);
// Buys a model for `cost` coins when the balance is above it: writes `openKey`
// and the new balance, hides the price and logs "BOUGHT <what> <model> FOR <cost>".
// False (nothing changed) when the coins do not reach.
bool Buy(const ModelEditorScreens& s, int model, int cost, const std::string& openKey,
         const char* what);
// An editor's screens, from its own fields.
ModelEditorScreens Screens(
    engine::Ref<engine::GameObject> menuUI, engine::Ref<engine::GameObject> editorUI,
    engine::Ref<engine::GameObject> editorUI2, engine::Ref<engine::Camera> menuCam,
    engine::Ref<engine::Camera> editorCam, engine::Ref<engine::GameObject> price,
    engine::Ref<engine::GameObject> unlockButton, engine::Ref<engine::ui::Text> priceText,
    engine::Ref<sfxPlay> sfx, std::shared_ptr<const engine::AudioClip> unlockSfx);
// The model `step` pages away from `current`, wrapping around `models`.
int Paged(int current, int step, int models);

}  // namespace ModelEditor
