/*
 * Runs the spoiler editor on top of the shared ModelEditor helpers. Start loads which models are
 * open and which one each car wears; openSpoiler then fixes the edited car in currenCar, page
 * previews models on its mount, UnlockDisc buys the one on show, and saveDisc stores the choice
 * and closes. currentSpoiler is the model on show, and latestOpenSpoiler is the one a save falls
 * back to.
 */
#include "game/menus/SelectSpoiler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameConstants.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"

using engine::PlayerPrefs;

using ModelEditor::inRange;

// Gives null for a car outside allCars, an empty entry or a car without the child; putModel
// accepts that null.
SelectSpoiler::ObjectRef SelectSpoiler::MountOf(int car) const {
    if (!inRange(car, allCars) || !allCars[car]) return nullptr;
    engine::Transform* mount = allCars[car]->transform().Find("SPOILER");
    return mount ? &mount->gameObject() : nullptr;
}

// A model outside the list changes nothing. Without a mount the name label is still updated.
void SelectSpoiler::putModel(const ObjectRef& mount, int model) {
    if (!inRange(model, spoilerMeshes)) return;
    if (mount)
        if (auto* mf = mount->GetComponent<engine::MeshFilter>()) mf->mesh = spoilerMeshes[model];
    if (modelName && inRange(model, modelNames)) modelName->text = modelNames[model];
}

int SelectSpoiler::savedModel(int car) const {
    return inRange(car, playerCarSpoilers) ? playerCarSpoilers[car] : 0;
}

void SelectSpoiler::Start() {
    int models = static_cast<int>(spoilerMeshes.size());
    int cars = static_cast<int>(allCars.size());
    openSpoilers.resize(static_cast<std::size_t>(models), false);
    playerCarSpoilers.resize(static_cast<std::size_t>(cars), 0);
    for (int i = 0; i < models; ++i)
        if (PlayerPrefs::HasKey(Keys::spoilerOpen(i)))
            openSpoilers[static_cast<std::size_t>(i)] = true;
    // Every display car wears its saved spoiler, whatever the number of models.
    for (int i = 0; i < cars && i <= Cars::kLastOrdinary && models > 0; ++i) {
        // A car without a saved choice keeps the mesh it has in the scene, and its entry stays 0.
        if (!PlayerPrefs::HasKey(Keys::playerCarSpoilers(i))) continue;
        int model = PlayerPrefs::GetIntInRange(Keys::playerCarSpoilers(i), 0, models - 1, 0);
        playerCarSpoilers[static_cast<std::size_t>(i)] = model;
        putModel(MountOf(i), model);
    }
    currenCar = Config::car;
    if (currenCar >= 0 && currenCar <= Cars::kLastOrdinary) currentSpoiler = savedModel(currenCar);
    latestOpenSpoiler = currentSpoiler;
    selectedCarChanged();
}

void SelectSpoiler::selectedCarChanged() {
    int car = Config::car;
    bool ordinary = car >= 0 && car <= Cars::kLastOrdinary;
    // The -1 fails the range check below, so a car past kLastOrdinary clears the mesh instead of
    // keeping the previous car's.
    int model = ordinary ? savedModel(car) : -1;
    Config::currentSpoiler = inRange(model, spoilerMeshes) ? spoilerMeshes[model] : nullptr;
}

void SelectSpoiler::openSpoiler() {
    int car = Config::car;
    if (car < 0 || car > Cars::kLastOrdinary || !inRange(car, allCars)) return;
    if (spoilersUI && spoilersUI->transform().childCount() > 0)
        spoilersUI->transform().GetChild(0)->gameObject().SetActive(true);
    Show(spoilersUI2, true);
    currenCar = car;
    spoilerTransform = MountOf(car);
    // Editing starts from the car's saved spoiler: a plain save keeps it.
    currentSpoiler = savedModel(car);
    // A saved model 3 that is open becomes the fallback; if it is not open, the fallback is 0.
    latestOpenSpoiler =
        inRange(currentSpoiler, openSpoilers) && openSpoilers[currentSpoiler] ? currentSpoiler : 0;
    putModel(spoilerTransform, currentSpoiler);
    ModelEditor::Open(screens());
}

ModelEditorScreens SelectSpoiler::screens() const {
    return editorScreens(spoilersUI, spoilersUI2, spoilerCam);
}

// Besides showing the price, this remembers the last owned model. Paging from owned 2 to unowned 3
// leaves latestOpenSpoiler at 2, which is what saveDisc returns to.
void SelectSpoiler::showPrice(int model) {
    bool owned = inRange(model, openSpoilers) && openSpoilers[model];
    if (owned) latestOpenSpoiler = model;
    ModelEditor::ShowPrice(screens(), owned,
                           inRange(model, spoilerPrices) ? spoilerPrices[model] : 0);
}

void SelectSpoiler::page(int step) {
    int models = static_cast<int>(spoilerMeshes.size());
    if (models == 0) return;
    currentSpoiler = ModelEditor::Paged(currentSpoiler, step, models);
    if (sfx && changeSfx) sfx->play(changeSfx);
    putModel(spoilerTransform, currentSpoiler);
    showPrice(currentSpoiler);
}

void SelectSpoiler::UnlockDisc() {
    // A model that is already open is never charged for twice.
    if (!inRange(currentSpoiler, openSpoilers) || openSpoilers[currentSpoiler]) return;
    int cost = inRange(currentSpoiler, spoilerPrices) ? spoilerPrices[currentSpoiler] : 0;
    if (!ModelEditor::Buy(screens(), currentSpoiler, cost, Keys::spoilerOpen(currentSpoiler),
                          "SPOILER"))
        return;
    // Reached only when Buy succeeds, so a refused purchase leaves the model closed and the
    // fallback as it was.
    openSpoilers[currentSpoiler] = true;
    latestOpenSpoiler = currentSpoiler;
}

void SelectSpoiler::saveDisc() {
    // The car fixed by openSpoiler is used, not Config::car, so the choice goes to the car that
    // was edited.
    int car = currenCar;
    bool editing = car >= 0 && car <= Cars::kLastOrdinary && inRange(car, playerCarSpoilers);
    if (editing) {
        // The model on show was not bought, so the car goes back to the fallback before anything
        // is stored.
        if (currentSpoiler != latestOpenSpoiler) {
            currentSpoiler = latestOpenSpoiler;
            putModel(spoilerTransform, currentSpoiler);
        }
        PlayerPrefs::SetInt(Keys::playerCarSpoilers(car), currentSpoiler);
        playerCarSpoilers[static_cast<std::size_t>(car)] = currentSpoiler;
    }
    // The editor closes even when no valid car is being edited; just the saving is skipped.
    ModelEditor::Close(screens());
    if (editing && inRange(currentSpoiler, spoilerMeshes))
        Config::currentSpoiler = spoilerMeshes[currentSpoiler];
}
