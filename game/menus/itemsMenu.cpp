/*
 * Runs a three-slot weapon shop in which CurretScreen picks the slot and small accessors map a
 * slot number to its lists and fields. OnEnable reloads ownership from the saved keys and starts
 * each slot at its equipped item. The next and previous methods change the item or screen on view;
 * Update then works out ownership, price and labels for it each frame, and buyWeapon relies on the
 * price found there. Items seen while owned are kept per slot, and okay equips those and returns
 * to the menu.
 */
#include "game/menus/itemsMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/TextMesh.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"
#include "game/menus/IDObj.h"

using engine::PlayerPrefs;

namespace {

// The remainder of a negative number is negative in C++, hence the second addition: with 5 items,
// -1 gives -1, then 4, and 5 gives 0. An empty list yields 0 instead of dividing by zero.
int Wrap(int i, int count) {
    if (count <= 0) return 0;
    return ((i % count) + count) % count;
}

}  // namespace

// Any slot other than 0 or 1 means melee, here and in the accessors below. They return references,
// so callers change the members themselves.
std::vector<itemsMenu::ObjectRef>& itemsMenu::models(int slot) {
    return slot == 0 ? primaryWeapons : slot == 1 ? secondaryWeapons : meleeWeapons;
}
std::vector<bool>& itemsMenu::bought(int slot) {
    return slot == 0 ? w1buy : slot == 1 ? w2buy : w3buy;
}
const std::vector<int>& itemsMenu::prices(int slot) const {
    return slot == 0 ? pricew1 : slot == 1 ? pricew2 : pricew3;
}
int& itemsMenu::shown(int slot) {
    return slot == 0 ? prim : slot == 1 ? second : melee;
}
int& itemsMenu::lastShown(int slot) {
    return slot == 0 ? lastw1 : slot == 1 ? lastw2 : lastw3;
}
int& itemsMenu::ownedCount(int slot) {
    return slot == 0 ? Config::w1count : slot == 1 ? Config::w2count : Config::w3count;
}

void itemsMenu::OnEnable() {
    const int equipped[kSlots] = {GameManager::prim, GameManager::sec, GameManager::mel};
    for (int slot = 0; slot < kSlots; ++slot) {
        std::vector<bool>& flags = bought(slot);
        int count = static_cast<int>(models(slot).size());
        // Sized by the models rather than the prices, and rebuilt on each opening. Slots count
        // from 0 here but from 1 in the keys, so item 3 of slot 0 is looked up as wBuy(1, 3).
        flags.assign(static_cast<std::size_t>(count), false);
        for (int i = 0; i < count; ++i) flags[i] = PlayerPrefs::HasKey(Keys::wBuy(slot + 1, i));
        int item = equipped[slot];
        if (item < 0 || item >= count) {
            if (count > 0)
                engine::Debug::LogWarning("itemsMenu: equipped item " + std::to_string(item) +
                                          " of slot " + std::to_string(slot + 1) +
                                          " is not in the shop; showing item 0");
            item = 0;
        }
        shown(slot) = item;
        // Keeps the equipped index even when the view fell back to item 0, so okay writes it back
        // unchanged unless Update meets an owned item of this slot first.
        lastShown(slot) = equipped[slot];
    }
    if (randomEquip) randomEquip->SetIsOnWithoutNotify(GameManager::randomEquip);
    for (int slot = 0; slot < kSlots; ++slot)
        for (auto& model : models(slot)) Show(model, false);
    CurretScreen = 0;
    showOnly(0, prim);
    checkScreen();
}

void itemsMenu::showOnly(int slot, int item) {
    std::vector<ObjectRef>& list = models(slot);
    // While unboxed is false no model is shown at all and the cardbox stands in for whichever item
    // is selected.
    for (int i = 0; i < static_cast<int>(list.size()); ++i) Show(list[i], i == item && unboxed);
    Show(cardbox, !unboxed);
}

void itemsMenu::checkScreen() {
    Show(primText, CurretScreen == 0);
    Show(secondText, CurretScreen == 1);
    Show(meleeText, CurretScreen == 2);
    Show(prevSreenButton, CurretScreen != 0);
    Show(nextScreenButton, CurretScreen != 2);
    Show(primO, CurretScreen == 0);
    Show(secO, CurretScreen == 1);
    Show(meleO, CurretScreen == 2);
    // showOnly touches one slot's list, so the models of the other two must be hidden here when
    // the screen changes.
    for (int slot = 0; slot < kSlots; ++slot)
        if (slot != CurretScreen)
            for (auto& model : models(slot)) Show(model, false);
    showOnly(CurretScreen, shown(CurretScreen));
}

// Null when the slot has no models or the index is out of range; Update then leaves the name label
// as it was.
engine::GameObject* itemsMenu::currentModel() {
    std::vector<ObjectRef>& list = models(CurretScreen);
    int item = shown(CurretScreen);
    if (item < 0 || item >= static_cast<int>(list.size())) return nullptr;
    return list[item].get();
}

void itemsMenu::play(const engine::AudioClipPtr& clip) {
    if (sfx && clip) sfx->play(clip);
}

void itemsMenu::nextWeapon() {
    play(click);
    // A reference to the slot's own index, so the step is stored in prim, second or melee and is
    // still there on coming back to this screen.
    int& item = shown(CurretScreen);
    item = Wrap(item + 1, static_cast<int>(models(CurretScreen).size()));
    showOnly(CurretScreen, item);
}

void itemsMenu::prevWeapon() {
    play(click);
    int& item = shown(CurretScreen);
    item = Wrap(item - 1, static_cast<int>(models(CurretScreen).size()));
    showOnly(CurretScreen, item);
}

void itemsMenu::nextScreen() {
    play(click);
    CurretScreen = Wrap(CurretScreen + 1, kSlots);
    checkScreen();
}

void itemsMenu::prevScreen() {
    play(click);
    CurretScreen = Wrap(CurretScreen - 1, kSlots);
    checkScreen();
}

void itemsMenu::Update() {
    int slot = CurretScreen;
    int item = shown(slot);
    engine::GameObject* model = currentModel();
    std::vector<bool>& flags = bought(slot);
    bool isBought = item >= 0 && item < static_cast<int>(flags.size()) && flags[item];
    engine::Color nameColor = engine::Color::white();
    if (model) {
        if (auto* id = model->GetComponent<IDObj>(); id && useColors) nameColor = id->ColorObj;
        if (nameWeapon) {
            nameWeapon->text = model->name();
            nameWeapon->color = nameColor;
        }
    }
    if (isBought) {
        // Only owned items are recorded. Looking at owned item 2 and then at locked item 5 leaves
        // 2 here, and okay equips 2.
        lastShown(slot) = item;
        unlocked = true;
        if (randomEquip) randomEquip->gameObject().SetActive(true);
    } else {
        unlocked = false;
        const std::vector<int>& price = prices(slot);
        // An item beyond the end of the price list costs 0.
        curPrice = item >= 0 && item < static_cast<int>(price.size()) ? price[item] : 0;
        if (randomEquip) randomEquip->gameObject().SetActive(false);
        if (priceStars) priceStars->text = std::to_string(curPrice);
    }
    Show(buyImg, !isBought);
    Show(lockImg, !isBought);
    Show(unlockImg, !isBought);
    if (colorsUnlock && unlock) unlock->color = nameColor;

    if (engine::Input::GetKeyDown("escape")) {
        okay();
        // okay has just hidden the shop, so the turning below is skipped for this frame.
        return;
    }

    // One angle serves every model, so a newly shown weapon carries on from where the last one had
    // turned to; its own x and z tilt are kept.
    rotY += engine::Time::deltaTime() * speedRot;
    engine::GameObject* turning = unboxed ? model : cardbox.get();
    if (turning) {
        engine::Vec3 e = turning->transform().eulerAngles();
        turning->transform().setRotation(engine::Quat::Euler(e.x, rotY, e.z));
    }
}

void itemsMenu::buyWeapon() {
    if (Config::stars < curPrice) {
        play(cantBuy);
        return;
    }
    int slot = CurretScreen;
    int item = shown(slot);
    std::vector<bool>& flags = bought(slot);
    // Set at once so that the next Update sees the item as owned, hides the buy and lock images
    // and records it for okay to equip.
    if (item >= 0 && item < static_cast<int>(flags.size())) flags[item] = true;
    PlayerPrefs::SetInt(Keys::wBuy(slot + 1, item), 1);
    int& count = ownedCount(slot);
    count += 1;
    const char* countKeys[kSlots] = {Keys::w1count, Keys::w2count, Keys::w3count};
    PlayerPrefs::SetInt(countKeys[slot], count);
    Config::stars -= curPrice;
    Config::saveStars();
    play(buyed);
}

void itemsMenu::okay() {
    play(click);
    GameManager::prim = lastw1;
    GameManager::sec = lastw2;
    GameManager::mel = lastw3;
    // Without a toggle in the scene, random equipping is saved as off.
    GameManager::randomEquip = randomEquip && randomEquip->isOn();
    GameManager::saveWeapons();
    Show(ITEMUI, false);
    Show(MENUUI, true);
}
