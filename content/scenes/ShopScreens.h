#pragma once
// The menu's item shop (a stage of its own with a camera, where the item on
// show turns) and the two-player lobby's panels, each opened from a button of
// the main panel.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class itemsMenu;
class MultiplayerMenu;

namespace scenes {

struct MenuController;
struct MainPanel;
using ObjectRef = engine::Ref<engine::GameObject>;

struct ItemShop {
    ObjectRef panel;  // "ITEMUI"
    ObjectRef stage;  // "ItemStage": the item models and the shop's camera
    engine::Ref<itemsMenu> shop;
};
ItemShop BuildItemShop(engine::Transform& canvas, const MenuController& controller,
                       const MainPanel& main);

struct Lobby {
    ObjectRef panel;  // "Lobby"
    engine::Ref<MultiplayerMenu> lobby;
};
Lobby BuildLobby(engine::Transform& canvas, const MenuController& controller,
                 const MainPanel& main);

}  // namespace scenes
