/*
 * Tracks which districts are bought in unlockMaps, joining the flags set in the scene with the
 * stored keys, and swaps a bought district's unlock button for its play button. Paging shows one
 * entry of maps at a time, while unlock and play take the district number as an argument and do
 * not look at currentMap.
 */
#include "game/menus/SelectMap.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"
#include "game/core/sfxPlay.h"
#include "game/menus/MainMenu.h"

using engine::PlayerPrefs;

namespace {
template <class T>
bool inRange(int n, const std::vector<T>& v) {
    return n >= 0 && n < static_cast<int>(v.size());
}
}  // namespace

void SelectMap::Awake() {
    unlockMaps.resize(kDistricts, false);
    for (int p = 0; p < kDistricts; ++p) {
        // The presence of the key marks the purchase; its value is not read. A flag the scene has
        // already set stays set without a key.
        if (PlayerPrefs::HasKey(Keys::mapn(p))) unlockMaps[p] = true;
        if (unlockMaps[p]) showBought(p);
    }
}

void SelectMap::showBought(int n) {
    if (inRange(n, unlockBtn)) Show(unlockBtn[n], false);
    if (inRange(n, playBtn)) Show(playBtn[n], true);
}

void SelectMap::openSelect() {
    Show(cam1, false);
    Show(cam2, true);
    Show(Menu, false);
    Show(select, true);
}

void SelectMap::closeSelect() {
    Show(cam2, false);
    Show(cam1, true);
    Show(select, false);
    Show(Menu, true);
}

void SelectMap::page(int step) {
    int count = static_cast<int>(maps.size());
    if (count == 0) return;
    if (inRange(currentMap, maps)) Show(maps[currentMap], false);
    // An index outside maps counts as 0. Adding count keeps the sum from going negative: with 6
    // maps, Prev from 0 gives (0 - 1 + 6) % 6 = 5.
    int from = inRange(currentMap, maps) ? currentMap : 0;
    currentMap = (from + step + count) % count;
    Show(maps[currentMap], true);
    if (sfx && nextSfx) sfx->play(nextSfx);
}

void SelectMap::Next() {
    page(1);
}

void SelectMap::Prev() {
    page(-1);
}

void SelectMap::unlock(int n) {
    if (!inRange(n, unlockMaps) || !inRange(n, prices)) {
        engine::Debug::LogError("SelectMap: there is no district " + std::to_string(n));
        return;
    }
    // Without this, a second call for a bought district would charge again.
    if (unlockMaps[n]) return;
    // A missing balance reads as 0; a district needs more than its price.
    int coins = PlayerPrefs::GetCount(Keys::coins, 0);
    // With a price of 500, a balance of 500 is refused and 501 leaves 1 coin.
    if (coins <= prices[n]) return;
    PlayerPrefs::SetInt(Keys::coins, coins - prices[n]);
    PlayerPrefs::SetInt(Keys::mapn(n), 1);
    unlockMaps[n] = true;
    showBought(n);
    if (sfx && purchaseSFX) sfx->play(purchaseSFX);
    engine::Debug::Log("BOUGHT DISTRICT " + std::to_string(n) + " FOR " +
                       std::to_string(prices[n]));
}

void SelectMap::play(int n) {
    if (!inRange(n, unlockMaps) || !unlockMaps[n]) {
        engine::Debug::LogWarning("SelectMap: district " + std::to_string(n) +
                                  " is not bought; not starting it");
        return;
    }
    if (!menu) return;
    menu->FreeRide();
    // Written after FreeRide returns, so n stands whatever that call leaves here.
    Config::mapNumber = n;
}
