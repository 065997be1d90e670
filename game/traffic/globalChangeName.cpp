/*
 * Walks the direct children in order and writes matching names and numbers into each chain and its
 * points.
 */
#include "game/traffic/globalChangeName.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/racing/Waypoint.h"
#include "game/racing/Waypoints_Holder.h"

void globalChangeName::ChangeNames() {
    count = 0;
    int k = 0;
    for (engine::Transform* child : transform().children()) {
        auto* holder = child->gameObject().GetComponent<Waypoints_Holder>();
        // A child without a chain uses up no number, so k has no gaps.
        if (!holder) continue;
        ++k;
        child->gameObject().setName("w" + std::to_string(k));
        int j = 0;
        for (const auto& w : holder->waypoints) {
            ++j;
            // An empty slot still uses up its j, which keeps id equal to the list index plus 1.
            if (!w) continue;
            w->gameObject().setName("w" + std::to_string(k) + "w" + std::to_string(j));
            w->holderId = k;
            w->id = j;
            ++count;
        }
    }
}
