/*
 * Rewrites the label each frame; a car without a name gets a one-based number, so 7 reads "CAR 8".
 */
#include "game/menus/SelectedCarLabel.h"

#include "engine/ui/Text.h"
#include "game/core/Config.h"

void SelectedCarLabel::Update() {
    if (!text) return;
    int car = Config::car;
    text->text = car >= 0 && car < static_cast<int>(names.size())
                     ? names[static_cast<std::size_t>(car)]
                     : "CAR " + std::to_string(car + 1);
}
