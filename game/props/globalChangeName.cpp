/*
 * Walks the chains and their points in child order and rebuilds names and numbers from scratch, so
 * a second call on the same tree gives the same result.
 */
#include "game/props/globalChangeName.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/racing/Waypoint.h"

void globalChangeName::ChangeNames() {
    countWaypoints = 0;
    int chainNumber = 0;
    for (engine::Transform* chain : transform().children()) {
        ++chainNumber;
        const std::string chainName = "w" + std::to_string(chainNumber);
        chain->gameObject().setName(chainName);
        int position = 0;
        for (engine::Transform* point : chain->children()) {
            ++position;
            point->gameObject().setName(chainName + "w" + std::to_string(position));
            // The second point of chain 3 is "w3w2" with holderId 3 and id 2; a child without a
            // Waypoint still uses up a number.
            if (auto* waypoint = point->gameObject().GetComponent<Waypoint>()) {
                waypoint->holderId = chainNumber;
                waypoint->id = position;
            }
            ++countWaypoints;
        }
    }
}
