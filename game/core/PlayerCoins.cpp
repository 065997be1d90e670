/*
 * Polls the balance on each Update instead of being told of changes, so the label needs no call
 * from the scorer.
 */
#include "game/core/PlayerCoins.h"

#include <string>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/CoinTotal.h"
#include "game/core/Keys.h"

void PlayerCoins::Update() {
    if (!text) return;
    if (inGame) {
        if (drift) text->text = std::to_string(drift->allScore);
    } else if (engine::PlayerPrefs::HasKey(Keys::coins)) {
        text->text = std::to_string(engine::PlayerPrefs::GetCount(Keys::coins, 0));
    }
}
