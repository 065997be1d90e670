// The garage's car selection: the display car on the turntable behind a
// see-through panel, its name, the arrows (and a sideways swipe) that page the
// cars, a thumbnail box per car, the price badge and buy button of a car not
// owned yet, and DONE, which keeps the last owned car viewed.
#include <string>

#include "content/cars/CarSpec.h"
#include "content/scenes/GarageUi.h"
#include "content/scenes/MenuScene.h"
#include "engine/audio/AudioClips.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameConstants.h"
#include "game/core/sfxPlay.h"
#include "game/menus/BlinkHint.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SelectedCarLabel.h"
#include "game/menus/SwipePager.h"
#include "game/menus/checkCar.h"

using engine::GameObject;
using uikit::Call;
using uikit::Place;

namespace scenes {

namespace {
// The index of the car that is owned without being bought.
constexpr int kStartingCar = 0;
constexpr float kBoxWidth = 62, kBoxGap = 8;

// One thumbnail box per car, the shown one lit.
void carBoxes(engine::Transform& p, MainMenu& menu) {
    // There is one gap fewer than there are boxes. Ten cars would give 10 * 70 - 8 = 692, with the
    // first box centred at -315 and the last at 315, so the row stays centred whatever the count.
    float rowWidth = content::kPlayerCarCount * (kBoxWidth + kBoxGap) - kBoxGap;
    for (int i = 0; i < content::kPlayerCarCount; ++i) {
        float x = -rowWidth / 2 + kBoxWidth / 2 + float(i) * (kBoxWidth + kBoxGap);
        auto* box =
            garage::Box(p, "CarBox" + std::to_string(i),
                        {.position = {x, 104}, .size = {kBoxWidth, 52}, .anchor = {0.5f, 0}},
                        Cars::IsUnique(i) ? menu.lockCarUnique : menu.lockCar);
        uikit::Label(box->transform(), "Number", std::to_string(i + 1), {.size = {kBoxWidth, 52}},
                     24);
        // Boxes are appended in car order, so nCarBox[i] belongs to car i as long as the list was
        // empty before.
        menu.nCarBox.emplace_back(box);
    }
}

// The keeper of owned cars and prices, with the buy button's blink.
checkCar* carKeeper(const MenuController& c, const Garage& garage, GameObject& badge,
                    engine::ui::Button& buy) {
    // Reads menu.priceCarText, so the price badge must have been built and stored in the menu
    // before this is called.
    MainMenu& menu = *c.menu;
    auto* check = GameObject::Create("CarCheck")->AddComponent<checkCar>();
    check->menu = c.menu;
    check->priceCar = garage::CarPrices();
    // The owned flags take their length from the price list, which therefore has to reach at least
    // as far as the starting car.
    check->unlockedCars.assign(check->priceCar.size(), false);
    check->unlockedCars[kStartingCar] = true;
    check->priceText = menu.priceCarText;
    check->priceObj = &badge;
    check->unlockObj = &buy.gameObject();
    check->sfx = c.sfx;
    check->unlockSFX = engine::AudioClips::Load("jingle");
    check->blockSFX = engine::AudioClips::Load("click");
    check->cars = garage.playerCar;
    // The blink sits on the buy button's own object, so it comes and goes with the button.
    check->anim = buy.gameObject().AddComponent<BlinkHint>();
    return check;
}

}  // namespace

// Builds the screen and fills the menu's own fields as it goes, so c.menu must be set beforehand.
// The badge and the buy button come before carKeeper, which takes references to both.
CarSelection BuildCarSelection(engine::Transform& canvas, const MenuController& c,
                               const MainPanel& main, const Garage& garage) {
    CarSelection out;
    const auto& m = c.menu;
    MainMenu& menu = *m;
    GameObject* panel = garage::TitledPanel(canvas, "SelectCar", "GARAGE", {0, 0, 0, 0.15f});
    out.panel = panel;
    engine::Transform& p = panel->transform();
    garage::CoinBalance(p, main.coins.get());

    auto* name = uikit::Label(p, "CarName", "",
                              {.position = {0, -40}, .size = {600, 70}, .anchor = {0.5f, 1}}, 52);
    name->fontStyle = engine::FontStyle::Bold;
    auto* label = panel->AddComponent<SelectedCarLabel>();
    label->text = name;
    label->names = garage::CarNames();
    // Created empty; the text depends on which car is being viewed.
    menu.uniqueVehicle = uikit::Label(
        p, "UniqueVehicle", "", {.position = {0, -104}, .size = {600, 40}, .anchor = {0.5f, 1}}, 28,
        {1, 0.8f, 0.2f, 1});

    uikit::Buttons(p, {{"prevCar",
                        "<",
                        {.position = {40, 40}, .size = {96, 140}, .anchor = {0, 0.5f}},
                        Call(m, &MainMenu::prevCar),
                        uikit::kButtonDark},
                       {"NextCar",
                        ">",
                        {.position = {-40, 40}, .size = {96, 140}, .anchor = {1, 0.5f}},
                        Call(m, &MainMenu::NextCar),
                        uikit::kButtonDark},
                       {"closeSelectCar",
                        "DONE",
                        {.position = {0, 20}, .size = {260, 64}, .anchor = {0.5f, 0}},
                        Call(m, &MainMenu::closeSelectCar)}});
    auto* swipe = panel->AddComponent<SwipePager>();
    // A swipe calls the same two methods as the arrows, so any rule about paging belongs in
    // MainMenu and holds for both.
    swipe->onNext = Call(m, &MainMenu::NextCar);
    swipe->onPrevious = Call(m, &MainMenu::prevCar);

    // The price and the purchase of a car that is not owned.
    GameObject* badge = nullptr;
    menu.priceCarText = garage::PriceBadge(
        p, "PriceCar", {.position = {-120, 180}, .size = {200, 76}, .anchor = {0.5f, 0}}, badge);
    // The menu holds the badge object as well as its text, so that the price can be hidden as a
    // whole.
    menu.priceCar = badge;
    auto* buy = uikit::Button(p, "BuyCar", "BUY",
                              {.position = {120, 180}, .size = {200, 76}, .anchor = {0.5f, 0}},
                              Call(m, &MainMenu::BuyCar));
    menu.unlockCar = &buy->gameObject();
    // The badge and the button start hidden, which suits a starting car that is already owned.
    badge->SetActive(false);
    buy->gameObject().SetActive(false);

    carBoxes(p, menu);
    // Has to follow the price badge, because the keeper copies the text reference out of the menu.
    out.check = carKeeper(c, garage, *badge, *buy);
    return out;
}

}  // namespace scenes
