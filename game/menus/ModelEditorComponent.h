#pragma once
// The fields the garage's model editors (rims, spoilers) have in common: the
// menu they leave, the display cars, the price and unlock screens, the sounds
// and the model name. Each editor adds its own screens, camera and tables.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menus/ModelEditor.h"

class MainMenu;

class ModelEditorComponent : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    ObjectRef menuUI;
    engine::Ref<engine::Camera> menuCam;
    std::vector<ObjectRef> allCars;
    engine::Ref<sfxPlay> sfx;
    ClipPtr unlockSfx, changeSfx;
    int currenCar = 0;
    engine::Ref<engine::ui::Text> priceText;
    ObjectRef price, unlockButton;
    engine::Ref<MainMenu> menu;
    // Optional: shows the name of the model on show.
    engine::Ref<engine::ui::Text> modelName;
    std::vector<std::string> modelNames;

protected:
    // The menu's screens with this editor's own two screens and camera.
    ModelEditorScreens editorScreens(ObjectRef editorUI, ObjectRef editorUI2,
                                     engine::Ref<engine::Camera> editorCam) const {
        return ModelEditor::Screens(menuUI, std::move(editorUI), std::move(editorUI2), menuCam,
                                    std::move(editorCam), price, unlockButton, priceText, sfx,
                                    unlockSfx);
    }
};
