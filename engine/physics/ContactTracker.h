#pragma once
// Internal to engine/physics: turns Bullet's contact manifolds into the
// enter, stay and exit calls of triggers and collisions, per collider pair.
#include <map>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsScene;

class ContactTracker {
public:
    void Update(PhysicsScene& scene);
    // Drops the pairs of a collider that is going away (no exit call for it).
    void Forget(const Collider* c);

private:
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        Vec3 velocityA, velocityB;  // of each side before the step, at the first contact
        std::vector<ContactPoint> contactsOnA;  // normals toward A
    };
    using Key = std::pair<const Collider*, const Collider*>;
    enum class Phase { Enter, Stay, Exit };

    std::map<Key, Pair> gather(PhysicsScene& scene) const;
    static void Dispatch(Phase phase, const Pair& p);

    std::map<Key, Pair> current_;
};

}  // namespace engine
