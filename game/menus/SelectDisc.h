#pragma once
// The rim editor: pages the rim models on the edited car's four wheels, buys a
// model once with coins (a balance above its price; then every car may wear
// it), tints the rims with the colour picker and saves model and colour per
// car. Unique vehicles have no rim editor.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"
#include "game/menus/ModelEditorComponent.h"

// (The editor's camera, clip, text and effect player types come with ModelEditor.h.)
namespace engine::ui {
class ColorPicker;
class Graphic;
}  // namespace engine::ui

class SelectDisc : public ModelEditorComponent {
public:
    ObjectRef wheelsUI, wheelsUI2;
    engine::Ref<engine::Camera> wleelCam;
    std::vector<engine::MeshDataPtr> diskMeshs;
    std::vector<bool> openDiscs;
    std::vector<int> playerCarDiscs;
    std::vector<engine::Color> playerCarDiscsColors;
    std::vector<int> discsPrices;
    int currentDisc = 0;
    engine::Color currentColor = engine::Color::white();
    engine::Ref<engine::ui::Graphic> colorCube;
    bool pickedColor = false;
    int latestOpenDisc = 0;
    std::vector<ObjectRef> wheelDisks;
    // Optional: the picker that tints colorCube, set to the car's colour on opening.
    engine::Ref<engine::ui::ColorPicker> picker;

    // The rims of the car a drive starts with (model and colour), for the car it spawns;
    // no model for a unique vehicle.
    static engine::MeshDataPtr drivenRim;
    static engine::Color drivenRimColor;

    void Start() override;
    void Update() override;

    // Buttons and the picker's event.
    void openWheels();
    void nextDisc() { page(1); }
    void prevDisc() { page(-1); }
    void UnlockDisc();
    void saveDisc();
    void inputColorPick();

    // The four rim objects of a display car (empty for a car without them).
    std::vector<ObjectRef> RimsOf(int car) const;
    // drivenRim follows the selected car (Config::car).
    void selectedCarChanged();
    // Puts drivenRim in drivenRimColor on a car's four wheels.
    static void DressRims(engine::GameObject& car);
    static void ResetStatics();

private:
    ModelEditorScreens screens() const;
    void page(int step);
    static std::vector<ObjectRef> rimsOfCar(engine::GameObject& car);
    void putModel(const std::vector<ObjectRef>& rims, int model);
    static void tint(const std::vector<ObjectRef>& rims, engine::Color c);
    void showPrice(int model);
    int savedModel(int car) const;
    void writeColor(int car, engine::Color c);
};
