#pragma once
// Pieces the garage's screens share: a titled full-screen panel, the coin
// balance copied from the main panel, a plain coloured box, and the prices.
#include <string>
#include <vector>

#include "content/scenes/UiKit.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace scenes::garage {

// Car prices in coins, by car index (0 is the starting car, 16 the unique vehicle).
const std::vector<int>& CarPrices();
// The garage's names of the cars, by car index.
const std::vector<std::string>& CarNames();
// District prices in coins (0 is free), rim and spoiler model prices (model 0 is free).
const std::vector<int>& DistrictPrices();
const std::vector<int>& RimPrices();
const std::vector<int>& SpoilerPrices();

// A full-screen panel with its title at the top, hidden until opened.
engine::GameObject* TitledPanel(engine::Transform& parent, const std::string& name,
                                const std::string& title, engine::Color color);
// The title at the top left of a panel.
void PanelTitle(engine::GameObject& panel, const std::string& title);
// The coin balance of the main panel, repeated at the top right of a screen.
void CoinBalance(engine::Transform& parent, engine::ui::Text* mainCoins);
// A plain box that takes no taps (frames, swatches, map blocks).
engine::ui::Image* Box(engine::Transform& parent, const std::string& name,
                       const uikit::Place& place, engine::Color color);
// A price badge: "PRICE" over the figure; the figure's label is returned.
engine::ui::Text* PriceBadge(engine::Transform& parent, const std::string& name,
                             const uikit::Place& place, engine::GameObject*& badge);

}  // namespace scenes::garage
