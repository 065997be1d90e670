/*
 * Links the city's districts to the drive scene, finding scene objects by name, so those objects
 * must exist before the calls are made. One part gathers the barriers into an UnlockMap; the other
 * turns a map's build index into a district index, from which both the displayed name and the
 * starting point follow.
 */
#include "content/scenes/DriveDistricts.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "content/city/CityLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/drive/SelectCar.h"
#include "game/menus/UnlockMap.h"

using engine::GameObject;

namespace scenes {

void AddDistrictBarriers() {
    auto* unlock = GameObject::Create("UnlockMap")->AddComponent<UnlockMap>();
    std::vector<UnlockMap::ObjectRef>* groups[] = {&unlock->map1, &unlock->map2, &unlock->map3,
                                                   &unlock->map4, &unlock->map5};
    // District 0 has no barrier group, so group d goes into list d - 1: the children of "map1"
    // fill map1. A missing group logs a warning and leaves its list empty.
    for (int d = 1; d <= 5; ++d) {
        GameObject* group = GameObject::Find("map" + std::to_string(d));
        if (!group) {
            engine::Debug::LogWarning("the city has no barriers for district " + std::to_string(d));
            continue;
        }
        for (engine::Transform* barrier : group->transform().children())
            groups[d - 1]->emplace_back(&barrier->gameObject());
    }
    unlock->buildCityUnlock = GameObject::Find("buildCityUnlock");
    unlock->stadiumUnlock = GameObject::Find("stadiumUnlock");
    unlock->redCity_BuildCityBridge = GameObject::Find("redCity_BuildCityBridge");
    // These two start hidden, while the bridge found above keeps its state. Either may be absent,
    // hence the check.
    for (const auto& opened : {unlock->buildCityUnlock, unlock->stadiumUnlock})
        if (opened) opened->SetActive(false);
}

// Returns a zero-based district index, or -1 for a build index without a district, such as 4.
int MapStartDistrict(int buildIndex) {
    switch (buildIndex) {
        case 3:
            return 3;
        case 5:
            return 4;
        case 6:
            return 5;
        case 7:
            return 1;
        case 8:
            return 2;
        default:
            return -1;
    }
}

std::string MapName(int buildIndex) {
    const auto& districts = city::CityLevel().districts;
    int d = MapStartDistrict(buildIndex);
    // Falls back to a numbered name, so build index 4 gives "MAP 4". The size check also covers a
    // city with fewer districts than the switch names.
    if (d < 0 || d >= static_cast<int>(districts.size()))
        return "MAP " + std::to_string(buildIndex);
    std::string name = districts[static_cast<std::size_t>(d)].name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return std::toupper(ch); });
    return name;
}

void StartAtMapDistrict(int buildIndex, SelectCar& spawner) {
    int d = MapStartDistrict(buildIndex);
    if (d < 0) return;
    GameObject* start = GameObject::Find("SpawnPos" + std::to_string(d));
    if (!start) {
        engine::Debug::LogWarning("map " + std::to_string(buildIndex) +
                                  ": the city has no SpawnPos" + std::to_string(d));
        return;
    }
    // Every entry gets the same object, so the start no longer depends on which entry is used.
    // Build index 7 points them all at "SpawnPos1".
    for (auto& point : spawner.spawnPoses) point = start;
}

}  // namespace scenes
