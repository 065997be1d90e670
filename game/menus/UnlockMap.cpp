/*
 * Applies saved district purchases once, on Awake.
 */
#include "game/menus/UnlockMap.h"

#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "game/core/Keys.h"
#include "game/core/Show.h"

void UnlockMap::Awake() {
    // Entry 0 is map1, so district d is found at d - 1: district 4 clears the barriers of map4 and
    // also shows stadiumUnlock.
    const std::vector<ObjectRef>* barriers[] = {&map1, &map2, &map3, &map4, &map5};
    for (int d = 1; d <= 5; ++d) {
        if (!engine::PlayerPrefs::HasKey(Keys::mapn(d))) continue;
        for (const ObjectRef& barrier : *barriers[d - 1]) Show(barrier, false);
        if (d == 1) Show(buildCityUnlock, true);
        if (d == 4) Show(stadiumUnlock, true);
    }
    if (engine::PlayerPrefs::HasKey(Keys::mapn(1)) && engine::PlayerPrefs::HasKey(Keys::mapn(2)))
        Show(redCity_BuildCityBridge, false);
}
