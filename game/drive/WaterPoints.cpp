/*
 * Picks the child nearest to a given transform by a linear scan.
 */
#include "game/drive/WaterPoints.h"

#include "engine/core/GameObject.h"

engine::Transform* WaterPoints::ClosePoint(const engine::Transform& player) const {
    engine::Transform* best = nullptr;
    float bestDistance = 0;
    engine::Vec3 p = player.position();
    for (engine::Transform* point : transform().children()) {
        float d = (point->position() - p).sqrLength();
        // Squared distances order the same as real ones, and on a tie the earlier child stays.
        if (!best || d < bestDistance) {
            best = point;
            bestDistance = d;
        }
    }
    return best;
}
