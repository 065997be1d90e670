/*
 * Gathers the object and everything below it into one list when it wakes, then answers each goal
 * query from that list with the entries' current positions. Entries that have gone are skipped or
 * replaced by this object's own position.
 */
#include "game/traffic/AIChecks.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

using engine::GameObject;
using engine::Vec3;

void AIChecks::Awake() {
    allPos.clear();
    allPos.emplace_back(&gameObject());
    std::vector<engine::Transform*> pending(transform().children().begin(),
                                            transform().children().end());
    // Breadth-first walk: pending grows while it is read, so the loop goes by index, since
    // push_back can invalidate iterators.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        allPos.emplace_back(&pending[i]->gameObject());
        for (engine::Transform* c : pending[i]->children()) pending.push_back(c);
    }
}

Vec3 AIChecks::getGoal(int mode, Vec3 lastGoal) {
    if (allPos.size() <= 1) return transform().position();
    // Range leaves out its upper bound, so mode 2 turns into 0 or 1 here.
    if (mode == 2) mode = engine::Random::Range(0, 2);
    if (mode == 0 || !nextId) {
        GameObject* g = allPos[std::size_t(engine::Random::Range(1, int(allPos.size())))].get();
        return g ? g->transform().position() : transform().position();
    }
    Vec3 best = transform().position();
    float bestD = std::numeric_limits<float>::infinity();
    for (std::size_t i = 1; i < allPos.size(); ++i) {
        GameObject* g = allPos[i].get();
        if (!g) continue;
        const Vec3 p = g->transform().position();
        const float dx = p.x - lastGoal.x, dz = p.z - lastGoal.z;
        // Comparing squared distances gives the same order without a square root; on a tie the
        // earlier entry stays.
        if (dx * dx + dz * dz < bestD) {
            bestD = dx * dx + dz * dz;
            best = p;
        }
    }
    return best;
}
