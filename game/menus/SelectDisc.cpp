/*
 * Keeps each display car's rim model and colour in tables that Start fills from the prefs and
 * saveDisc writes back. An editing session runs from openWheels through paging, colour picking and
 * unlocking to saveDisc, and until then its choices live in currentDisc and currentColor.
 * latestOpenDisc remembers the owned model to fall back on. selectedCarChanged copies the selected
 * car's saved rims into the statics, from which DressRims dresses any car object it is given.
 */
#include "game/menus/SelectDisc.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"

using engine::PlayerPrefs;

using ModelEditor::inRange;

engine::MeshDataPtr SelectDisc::drivenRim;
engine::Color SelectDisc::drivenRimColor = engine::Color::white();

void SelectDisc::ResetStatics() {
    drivenRim = nullptr;
    drivenRimColor = engine::Color::white();
}

// A car outside the table or not assigned gives an empty list, on which putModel and tint change
// no rim.
std::vector<SelectDisc::ObjectRef> SelectDisc::RimsOf(int car) const {
    if (!inRange(car, allCars) || !allCars[car]) return {};
    return rimsOfCar(*allCars[car]);
}

// The rim is the first child of each of the first four children of CAR_WHEELS. Wheels without a
// child are left out, so the list can be shorter than four and an index in it need not match the
// wheel's. Its entries are not null, which DressRims relies on.
std::vector<SelectDisc::ObjectRef> SelectDisc::rimsOfCar(engine::GameObject& car) {
    std::vector<ObjectRef> rims;
    engine::Transform* wheels = car.transform().Find("CAR_WHEELS");
    if (!wheels) return rims;
    for (int k = 0; k < 4 && k < wheels->childCount(); ++k) {
        engine::Transform* wheel = wheels->GetChild(k);
        if (wheel->childCount() > 0) rims.emplace_back(&wheel->GetChild(0)->gameObject());
    }
    return rims;
}

// A model outside diskMeshs changes nothing, the name label included.
void SelectDisc::putModel(const std::vector<ObjectRef>& rims, int model) {
    if (!inRange(model, diskMeshs)) return;
    for (const ObjectRef& rim : rims)
        if (rim)
            if (auto* mf = rim->GetComponent<engine::MeshFilter>()) mf->mesh = diskMeshs[model];
    if (modelName && inRange(model, modelNames)) modelName->text = modelNames[model];
}

void SelectDisc::tint(const std::vector<ObjectRef>& rims, engine::Color c) {
    for (const ObjectRef& rim : rims)
        if (rim)
            if (auto* r = rim->GetComponent<engine::MeshRenderer>()) r->material()->color = c;
}

int SelectDisc::savedModel(int car) const {
    return inRange(car, playerCarDiscs) ? playerCarDiscs[car] : 0;
}

// The three channels must be written together, because Start looks only for the red key to decide
// whether a car has a saved colour.
void SelectDisc::writeColor(int car, engine::Color c) {
    PlayerPrefs::SetFloat(Keys::discColorR(car), c.r);
    PlayerPrefs::SetFloat(Keys::discColorG(car), c.g);
    PlayerPrefs::SetFloat(Keys::discColorB(car), c.b);
}

void SelectDisc::Start() {
    int models = static_cast<int>(diskMeshs.size());
    int cars = static_cast<int>(allCars.size());
    // Resizing keeps the entries already there and fills in the missing ones, so the loops below
    // can index by model and by car without further checks.
    openDiscs.resize(static_cast<std::size_t>(models), false);
    playerCarDiscs.resize(static_cast<std::size_t>(cars), 0);
    playerCarDiscsColors.resize(static_cast<std::size_t>(cars), engine::Color::white());
    // On a first run this stores car 0's colour from the table, so the loop below finds a key for
    // it and tints its rims.
    if (!PlayerPrefs::HasKey(Keys::discColorR(0)) && !playerCarDiscsColors.empty())
        writeColor(0, playerCarDiscsColors[0]);
    if (Config::car <= Cars::kLastOrdinary) wheelDisks = RimsOf(Config::car);

    for (int i = 0; i < models; ++i) {
        std::string n = std::to_string(i);
        // The key's presence alone means the model is owned; its value is not read.
        if (PlayerPrefs::HasKey(Keys::discOpen(i))) {
            openDiscs[static_cast<std::size_t>(i)] = true;
            engine::Debug::Log("HAS OPENED DISC " + n);
        } else {
            engine::Debug::Log("NO OPENED DISC " + n);
        }
    }
    // Every display car wears its saved rims, whatever the number of rim models.
    for (int i = 0; i < cars && i <= Cars::kLastOrdinary; ++i) {
        std::string n = std::to_string(i);
        std::vector<ObjectRef> rims = RimsOf(i);
        if (PlayerPrefs::HasKey(Keys::discColorR(i))) {
            engine::Color fallback = playerCarDiscsColors[static_cast<std::size_t>(i)];
            engine::Color c{PlayerPrefs::GetFloatInRange(Keys::discColorR(i), 0, 1, fallback.r),
                            PlayerPrefs::GetFloatInRange(Keys::discColorG(i), 0, 1, fallback.g),
                            PlayerPrefs::GetFloatInRange(Keys::discColorB(i), 0, 1, fallback.b), 1};
            // The table takes the loaded colour too, since openWheels and selectedCarChanged read
            // it from there and not from the prefs.
            playerCarDiscsColors[static_cast<std::size_t>(i)] = c;
            tint(rims, c);
            engine::Debug::Log("THERE DISC COLOR FOR CA" + n);
        } else {
            engine::Debug::Log("NO DISC COLOR FOR CAR " + n);
        }
        // Without models the upper bound models - 1 would be -1, so the saved choice is read only
        // when there is at least one.
        if (PlayerPrefs::HasKey(Keys::playerCarDiscs(i)) && models > 0) {
            int model = PlayerPrefs::GetIntInRange(Keys::playerCarDiscs(i), 0, models - 1, 0);
            playerCarDiscs[static_cast<std::size_t>(i)] = model;
            putModel(rims, model);
            engine::Debug::Log("THERE SELECTED DISCS FOR CAR" + n);
        } else {
            engine::Debug::Log("NO SELECTED DISCS FOR CAR" + n);
        }
    }
    currenCar = Config::car;
    if (currenCar >= 0 && currenCar <= Cars::kLastOrdinary) {
        if (inRange(currenCar, playerCarDiscsColors))
            currentColor = playerCarDiscsColors[static_cast<std::size_t>(currenCar)];
        currentDisc = savedModel(currenCar);
    }
    latestOpenDisc = currentDisc;
    // Comes last because it reads the tables filled above.
    selectedCarChanged();
}

// Needs calling again whenever Config::car or the saved rims change, as the statics are copies. A
// car outside the ordinary range gets model -1, which fails inRange and leaves drivenRim null.
void SelectDisc::selectedCarChanged() {
    int car = Config::car;
    bool ordinary = car >= 0 && car <= Cars::kLastOrdinary && inRange(car, playerCarDiscs);
    int model = ordinary ? playerCarDiscs[static_cast<std::size_t>(car)] : -1;
    drivenRim = inRange(model, diskMeshs) ? diskMeshs[static_cast<std::size_t>(model)] : nullptr;
    drivenRimColor = ordinary && inRange(car, playerCarDiscsColors)
                         ? playerCarDiscsColors[static_cast<std::size_t>(car)]
                         : engine::Color::white();
}

void SelectDisc::DressRims(engine::GameObject& car) {
    // No rim chosen means the car keeps its own meshes and colours; drivenRimColor is not applied
    // either.
    if (!drivenRim) return;
    std::vector<ObjectRef> rims = rimsOfCar(car);
    for (const ObjectRef& rim : rims)
        if (auto* mf = rim->GetComponent<engine::MeshFilter>()) mf->mesh = drivenRim;
    tint(rims, drivenRimColor);
}

// Does nothing for a car without a display model. Start sized the colour table to allCars, so
// passing the check against allCars also covers the colour lookup below.
void SelectDisc::openWheels() {
    int car = Config::car;
    if (car < 0 || car > Cars::kLastOrdinary || !inRange(car, allCars)) return;
    if (wheelsUI && wheelsUI->transform().childCount() > 0)
        wheelsUI->transform().GetChild(0)->gameObject().SetActive(true);
    Show(wheelsUI2, true);
    currenCar = car;
    wheelDisks = RimsOf(car);
    // Editing starts from the car's saved rims: a plain save keeps them.
    currentDisc = savedModel(car);
    // The model saveDisc returns to if the player ends on one not bought: the saved one if owned,
    // otherwise 0.
    latestOpenDisc = inRange(currentDisc, openDiscs) && openDiscs[currentDisc] ? currentDisc : 0;
    putModel(wheelDisks, currentDisc);
    currentColor = playerCarDiscsColors[static_cast<std::size_t>(car)];
    // While this is false Update leaves the rims' colour alone; inputColorPick sets it.
    pickedColor = false;
    if (picker) picker->setColor(currentColor);
    ModelEditor::Open(screens());
}

ModelEditorScreens SelectDisc::screens() const {
    return editorScreens(wheelsUI, wheelsUI2, wleelCam);
}

// Also moves the fallback: paging onto an owned model makes it latestOpenDisc. With 0 and 2 owned,
// going from 2 to 3 shows the price of 3 and keeps 2 as the model to return to.
void SelectDisc::showPrice(int model) {
    bool owned = inRange(model, openDiscs) && openDiscs[model];
    if (owned) latestOpenDisc = model;
    ModelEditor::ShowPrice(screens(), owned, inRange(model, discsPrices) ? discsPrices[model] : 0);
}

void SelectDisc::page(int step) {
    int models = static_cast<int>(diskMeshs.size());
    // Paged divides by the number of models, so an empty table has to stop here.
    if (models == 0) return;
    currentDisc = ModelEditor::Paged(currentDisc, step, models);
    if (sfx && changeSfx) sfx->play(changeSfx);
    putModel(wheelDisks, currentDisc);
    showPrice(currentDisc);
}

void SelectDisc::inputColorPick() {
    pickedColor = true;
    if (colorCube) currentColor = colorCube->color;
}

// After the first pick the rims follow colorCube every frame, so they keep up while the player
// drags in the picker. The colour is a preview until saveDisc stores it.
void SelectDisc::Update() {
    if (!pickedColor || !colorCube) return;
    currentColor = colorCube->color;
    tint(wheelDisks, currentColor);
}

void SelectDisc::UnlockDisc() {
    // An owned model is turned away before Buy, so it cannot be paid for twice.
    if (!inRange(currentDisc, openDiscs) || openDiscs[currentDisc]) return;
    int cost = inRange(currentDisc, discsPrices) ? discsPrices[currentDisc] : 0;
    if (!ModelEditor::Buy(screens(), currentDisc, cost, Keys::discOpen(currentDisc), "DISC"))
        return;
    // Buy has written the key; these two lines bring the session in line with it, so that saveDisc
    // now accepts the model.
    openDiscs[currentDisc] = true;
    latestOpenDisc = currentDisc;
}

// Works on currenCar, the car openWheels began with. A car that cannot be edited skips the saving,
// but the editor still closes.
void SelectDisc::saveDisc() {
    pickedColor = false;
    int car = currenCar;
    bool editing = car >= 0 && car <= Cars::kLastOrdinary && inRange(car, playerCarDiscsColors);
    if (editing) {
        // Equal means the model on show is owned. With 2 owned and 3 on show unbought, the rims go
        // back to 2, the newly picked colour is dropped and 2 is saved.
        if (currentDisc == latestOpenDisc) {
            writeColor(car, currentColor);
            playerCarDiscsColors[static_cast<std::size_t>(car)] = currentColor;
        } else {
            // Not bought: back to the last bought model, in the colour saved before.
            currentDisc = latestOpenDisc;
            putModel(wheelDisks, currentDisc);
            tint(wheelDisks, playerCarDiscsColors[static_cast<std::size_t>(car)]);
        }
        PlayerPrefs::SetInt(Keys::playerCarDiscs(car), currentDisc);
        playerCarDiscs[static_cast<std::size_t>(car)] = currentDisc;
        // Must follow the table updates above, or the statics would keep the rims from before this
        // save.
        selectedCarChanged();
    }
    ModelEditor::Close(screens());
}
