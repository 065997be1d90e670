/*
 * Writes the star count into the label and moves the label onto the anchor chosen by its digit
 * count.
 */
#include "game/drive/coinsCollected.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"

// The result always fits pos: 9 gives 0, 10 gives 1, 1000 gives 3, and a negative count gives 0.
int coinsCollected::AnchorFor(int stars) {
    if (stars <= 9) return 0;
    if (stars <= 99) return 1;
    if (stars <= 999) return 2;
    return 3;
}

void coinsCollected::Update() {
    if (!texto) return;
    texto->text = std::to_string(Config::stars);
    const auto& anchor = pos[std::size_t(AnchorFor(Config::stars))];
    if (!anchor) return;
    // A UI label's place is its rect: it takes the anchor label's.
    auto* from = anchor->gameObject().GetComponent<engine::ui::RectTransform>();
    auto* to = texto->gameObject().GetComponent<engine::ui::RectTransform>();
    if (from && to) {
        // The anchored position is relative to anchors and pivot, so all four are copied together.
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->pivot = from->pivot;
        to->anchoredPosition = from->anchoredPosition;
    }
}
