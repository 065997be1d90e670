#pragma once
// Pickup labels: showPick puts a copy of the label template on the screen
// with the pickup's line ("Pick Up Ammo", "Pick Up Health", "Pick Up Coin").
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class PickUpManager : public engine::Component {
public:
    engine::Ref<engine::ui::Text> textPick;  // the template, in its place and font
    engine::Ref<engine::GameObject> pickHealth, pickAmmo, pickAmmoPistol;

    // Shows the label of pickup `id` (0 ammo, 1 health, 2 coin; others nothing)
    // and returns it, or null.
    engine::GameObject* showPick(int id);
};
