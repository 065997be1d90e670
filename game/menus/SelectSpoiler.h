#pragma once
// The spoiler editor: pages the spoiler models on the edited car's mount, buys
// a model once with coins (a balance above its price) and saves the choice
// per car; the spoiler of the car a drive starts with goes to Config.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/Ref.h"
#include "game/menus/ModelEditor.h"

// (The editor's camera, clip, text and effect player types come with ModelEditor.h.)
namespace engine {
class Transform;
}
class MainMenu;

class SelectSpoiler : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    ObjectRef menuUI, spoilersUI, spoilersUI2;
    engine::Ref<engine::Camera> menuCam, spoilerCam;
    std::vector<ObjectRef> allCars;
    std::vector<engine::MeshDataPtr> spoilerMeshes;
    std::vector<bool> openSpoilers;
    std::vector<int> playerCarSpoilers;
    std::vector<int> spoilerPrices;
    engine::Ref<sfxPlay> sfx;
    ClipPtr unlockSfx;
    int currenCar = 0;
    int currentSpoiler = 0;
    engine::Ref<engine::ui::Text> priceText;
    ObjectRef price, unlockButton;
    engine::Ref<MainMenu> menu;
    ClipPtr changeSfx;
    int latestOpenSpoiler = 0;
    ObjectRef spoilerTransform;
    // Optional: shows the name of the model on the mount.
    engine::Ref<engine::ui::Text> modelName;
    std::vector<std::string> modelNames;

    void Start() override;

    // Buttons (the same names as the rim editor's).
    void openSpoiler();
    void nextDisc() { page(1); }
    void prevDisc() { page(-1); }
    void UnlockDisc();
    void saveDisc();

    // Config.currentSpoiler follows the selected car (Config::car).
    void selectedCarChanged();

    // The "SPOILER" mount of a display car, or null.
    ObjectRef MountOf(int car) const;

private:
    ModelEditorScreens screens() const;
    void page(int step);
    void putModel(const ObjectRef& mount, int model);
    void showPrice(int model);
    int savedModel(int car) const;
};
