/*
 * Holds the garage's price and name tables and builds small interface pieces out of uikit parts.
 * Each table is a function-local static, built on the first call and then shared by const
 * reference for the rest of the run. The builders add their objects under the parent they are
 * given, and those that return something hand back the part a caller may still need to change.
 */
#include "content/scenes/GarageUi.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/CopyText.h"

namespace scenes::garage {

using uikit::Place;

// Shares its index with CarNames: both lists hold 17 entries and must grow together. Prices do not
// rise steadily (index 13 costs 15000, index 14 costs 8000), so do not rely on sorted order.
const std::vector<int>& CarPrices() {
    static const std::vector<int> prices{0,    1500, 2200, 3000,  3600,  4200, 4800,  5500, 6500,
                                         7000, 7500, 9000, 12000, 15000, 8000, 10000, 25000};
    return prices;
}

const std::vector<std::string>& CarNames() {
    static const std::vector<std::string> names{
        "HATCH",   "SEDAN", "COUPE",  "WAGON", "PONY",  "ROADSTER", "RALLY",   "MUSCLE", "GT",
        "DRIFTER", "SUV",   "LUXURY", "SUPER", "HYPER", "TUNER",    "CLASSIC", "MONSTER"};
    return names;
}

const std::vector<int>& DistrictPrices() {
    static const std::vector<int> prices{0, 2500, 4000, 6000, 8000, 10000};
    return prices;
}

const std::vector<int>& RimPrices() {
    static const std::vector<int> prices{0, 800, 1200, 1500, 2000, 2500};
    return prices;
}

const std::vector<int>& SpoilerPrices() {
    static const std::vector<int> prices{0, 600, 900, 1500, 2000, 2400, 3000};
    return prices;
}

engine::GameObject* TitledPanel(engine::Transform& parent, const std::string& name,
                                const std::string& title, engine::Color color) {
    engine::GameObject* panel = uikit::Panel(parent, name, color, false);
    PanelTitle(*panel, title);
    return panel;
}

void PanelTitle(engine::GameObject& panel, const std::string& title) {
    uikit::Label(panel.transform(), "Title", title,
                 {.position = {48, -36}, .size = {700, 64}, .anchor = {0, 1}}, 44, uikit::kText,
                 engine::TextAnchor::MiddleLeft);
}

void CoinBalance(engine::Transform& parent, engine::ui::Text* mainCoins) {
    uikit::Label(parent, "GarageCoinsCaption", "COINS",
                 {.position = {-40, -30}, .size = {220, 30}, .anchor = {1, 1}}, 20);
    auto* coins = uikit::Label(parent, "GarageCoins", "",
                               {.position = {-40, -62}, .size = {220, 40}, .anchor = {1, 1}}, 30,
                               {1, 0.85f, 0.3f, 1});
    // The figure starts empty; CopyText links it to the main panel's label, so the amount is not
    // worked out a second time here.
    auto* copy = coins->gameObject().AddComponent<CopyText>();
    copy->Copy = mainCoins;
    copy->cur = coins;
}

engine::ui::Image* Box(engine::Transform& parent, const std::string& name, const Place& place,
                       engine::Color color) {
    engine::GameObject* go = uikit::PlacedPanel(parent, name, color, place);
    auto* image = go->GetComponent<engine::ui::Image>();
    // Left as a raycast target, the image could catch presses meant for controls beneath it.
    image->raycastTarget = false;
    return image;
}

// Gives two results: badge receives the whole box, and the return value is the figure's label,
// empty until a price is written. The caption hangs from the top edge and the figure stands on the
// bottom edge, so the height in place must leave room for both.
engine::ui::Text* PriceBadge(engine::Transform& parent, const std::string& name, const Place& place,
                             engine::GameObject*& badge) {
    badge = uikit::PlacedPanel(parent, name, {0.05f, 0.05f, 0.08f, 0.85f}, place);
    badge->GetComponent<engine::ui::Image>()->raycastTarget = false;
    uikit::Label(badge->transform(), name + "Caption", "PRICE",
                 {.position = {0, -4}, .size = {place.size.x, 26}, .anchor = {0.5f, 1}}, 18);
    return uikit::Label(badge->transform(), name + "Figure", "",
                        {.position = {0, 6}, .size = {place.size.x, 40}, .anchor = {0.5f, 0}}, 30,
                        {1, 0.85f, 0.3f, 1});
}

}  // namespace scenes::garage
