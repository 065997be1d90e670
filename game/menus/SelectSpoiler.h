#pragma once
// The spoiler editor: pages the spoiler models on the edited car's mount, buys
// a model once with coins (a balance above its price) and saves the choice
// per car; the spoiler of the car a drive starts with goes to Config.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MeshData.h"
#include "game/menus/ModelEditorComponent.h"

// (The editor's camera, clip, text and effect player types come with ModelEditor.h.)
namespace engine {
class Transform;
}

class SelectSpoiler : public ModelEditorComponent {
public:
    ObjectRef spoilersUI, spoilersUI2;
    engine::Ref<engine::Camera> spoilerCam;
    std::vector<engine::MeshDataPtr> spoilerMeshes;
    std::vector<bool> openSpoilers;
    std::vector<int> playerCarSpoilers;
    std::vector<int> spoilerPrices;
    int currentSpoiler = 0;
    int latestOpenSpoiler = 0;
    ObjectRef spoilerTransform;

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
