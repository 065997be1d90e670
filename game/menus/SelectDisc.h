#pragma once
// The rim editor: pages the rim models on the edited car's four wheels, buys a
// model once with coins (a balance above its price; then every car may wear
// it), tints the rims with the colour picker and saves model and colour per
// car. Unique vehicles have no rim editor.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/MeshData.h"
#include "engine/core/Ref.h"
#include "game/menus/ModelEditor.h"

// (The editor's camera, clip, text and effect player types come with ModelEditor.h.)
namespace engine::ui {
class ColorPicker;
class Graphic;
}  // namespace engine::ui
class MainMenu;

class SelectDisc : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    ObjectRef menuUI, wheelsUI, wheelsUI2;
    engine::Ref<engine::Camera> menuCam, wleelCam;
    std::vector<ObjectRef> allCars;
    std::vector<engine::MeshDataPtr> diskMeshs;
    std::vector<bool> openDiscs;
    std::vector<int> playerCarDiscs;
    std::vector<engine::Color> playerCarDiscsColors;
    std::vector<int> discsPrices;
    engine::Ref<sfxPlay> sfx;
    ClipPtr unlockSfx;
    int currenCar = 0;
    int currentDisc = 0;
    engine::Ref<engine::ui::Text> priceText;
    ObjectRef price, unlockButton;
    engine::Color currentColor = engine::Color::white();
    engine::Ref<MainMenu> menu;
    engine::Ref<engine::ui::Graphic> colorCube;
    bool pickedColor = false;
    ClipPtr changeSfx;
    int latestOpenDisc = 0;
    std::vector<ObjectRef> wheelDisks;
    // Optional: the picker that tints colorCube, set to the car's colour on opening.
    engine::Ref<engine::ui::ColorPicker> picker;
    // Optional: shows the name of the model on the wheels.
    engine::Ref<engine::ui::Text> modelName;
    std::vector<std::string> modelNames;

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
