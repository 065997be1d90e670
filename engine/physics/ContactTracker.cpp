/*
 * Turns Bullet's contact points into enter, stay and exit calls on components. Update gathers the
 * collider pairs touching now, compares them with current_ from the previous update, stores the
 * new set and then dispatches the calls. Dispatch shows each side the other one: trigger pairs
 * pass the collider, solid pairs a Collision seen from the listener. Forget drops a collider's
 * pairs without an exit call.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;

namespace {

// Contacts closer than this count as touching; Bullet keeps points a little
// beyond the surface so that resting contacts do not flicker.
constexpr float kTouching = 0.01f;

// Velocity of the body at a point: linear part plus spin times lever arm. Spin (0,0,2) with the
// point 3 along x from the centre of mass adds (0,6,0). The stored pre-step values are used
// because the solver changes the current ones when it resolves a contact. Without a body or
// carrier the result is zero.
Vec3 PointVelocity(const ColliderEntry& e, Vec3 point) {
    BodyEntry* b = e.body ? e.body : e.carrier;
    if (!b) return {};
    Vec3 com = FromBt(b->native->getCenterOfMassPosition());
    return b->preStepVelocity + Cross(b->preStepAngular, point - com);
}

// Every component that hears about contacts of `c`: those of its object and,
// when it moves with a body on another object, the body's object's.
std::vector<Ref<Component>> Listeners(Collider& c) {
    // Held as Ref rather than raw pointers, since a callback may destroy a component further down
    // the list; Dispatch tests each one before calling it.
    std::vector<Ref<Component>> out;
    for (auto& comp : c.gameObject().components())
        if (!comp->destroyRequested()) out.emplace_back(comp.get());
    Rigidbody* rb = c.attachedRigidbody();
    // When the body sits on the collider's own object, its components are already listed and would
    // otherwise be called twice.
    if (rb && &rb->gameObject() != &c.gameObject())
        for (auto& comp : rb->gameObject().components())
            if (!comp->destroyRequested()) out.emplace_back(comp.get());
    return out;
}

Collision Describe(Collider& other, Vec3 relative, std::vector<ContactPoint> contacts) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = &other.gameObject();
    col.relativeVelocity = relative;
    col.contacts = std::move(contacts);
    return col;
}

}  // namespace

std::map<ContactTracker::Key, ContactTracker::Pair> ContactTracker::gather(
    PhysicsScene& scene) const {
    std::map<Key, Pair> found;
    btDispatcher* d = scene.world().getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Distance is positive for a gap and negative for penetration: 0.005 counts as
            // touching, 0.02 does not.
            if (pt.getDistance() > kTouching) continue;
            ColliderEntry* ea = PhysicsScene::Resolve(m->getBody0(), pt.m_index0);
            ColliderEntry* eb = PhysicsScene::Resolve(m->getBody1(), pt.m_index1);
            if (!ea || !eb || ea == eb) continue;
            Vec3 normalOnA = FromBt(pt.m_normalWorldOnB);
            Vec3 pointA = FromBt(pt.getPositionWorldOnA());
            // Bullet may report a pair in either order, so the lower address always becomes a.
            // That gives one key per pair across manifolds and updates. After a swap the normal is
            // reversed and the point taken from the other surface, so both still describe a's
            // side: (0,1,0) becomes (0,-1,0).
            bool swap = ea->collider > eb->collider;
            if (swap) {
                std::swap(ea, eb);
                normalOnA = -normalOnA;
                pointA = FromBt(pt.getPositionWorldOnB());
            }
            Key key{ea->collider, eb->collider};
            auto [it, fresh] = found.try_emplace(key);
            Pair& p = it->second;
            // Trigger state and velocities come from the pair's first touching point; later points
            // only add contacts.
            if (fresh) {
                p.a = ea->collider;
                p.b = eb->collider;
                p.trigger = ea->collider->isTrigger || eb->collider->isTrigger;
                p.velocityA = PointVelocity(*ea, pointA);
                p.velocityB = PointVelocity(*eb, pointA);
            }
            p.contactsOnA.push_back({pointA, normalOnA, float(pt.getDistance())});
        }
    }
    return found;
}

void ContactTracker::Update(PhysicsScene& scene) {
    std::map<Key, Pair> now = gather(scene);
    // Holds copies of the pairs, so callbacks that lead to Forget cannot disturb the loop below.
    // If AB and BC touched before and AB and CD touch now, the calls are Stay for AB, Enter for CD
    // and, last, Exit for BC. An exit carries the contacts and velocities of the last update that
    // saw the pair.
    std::vector<std::pair<Phase, Pair>> calls;
    for (auto& [key, pair] : now) {
        auto old = current_.find(key);
        calls.emplace_back(old == current_.end() ? Phase::Enter : Phase::Stay, pair);
    }
    for (auto& [key, pair] : current_)
        if (!now.count(key)) calls.emplace_back(Phase::Exit, pair);
    // Stored before dispatching, so a Forget made from a callback acts on the new set.
    current_ = std::move(now);
    for (auto& [phase, pair] : calls) Dispatch(phase, pair);
}

// Keys are raw addresses. A pair left behind could make a new collider at the same address look
// like a continuing contact.
void ContactTracker::Forget(const Collider* c) {
    std::erase_if(current_, [&](auto& kv) { return kv.first.first == c || kv.first.second == c; });
}

void ContactTracker::Dispatch(Phase phase, const Pair& p) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) return;
    // Both lists are built before the first callback, so a component added by one side's callback
    // is not called for this event.
    auto listenersA = Listeners(*a);
    auto listenersB = Listeners(*b);
    if (p.trigger) {
        auto call = [&](std::vector<Ref<Component>>& to, Collider& other) {
            for (auto& r : to) {
                // Checked again before each call, because an earlier listener may have destroyed
                // either collider and `other` is a plain reference.
                if (!r || !p.a || !p.b) continue;
                if (phase == Phase::Enter) r->OnTriggerEnter(other);
                if (phase == Phase::Stay) r->OnTriggerStay(other);
                if (phase == Phase::Exit) r->OnTriggerExit(other);
            }
        };
        call(listenersA, *b);
        call(listenersB, *a);
        return;
    }
    // B gets the same contact positions with the normals reversed.
    std::vector<ContactPoint> onB = p.contactsOnA;
    for (auto& c : onB) c.normal = -c.normal;
    // Relative velocity is the other side's minus the listener's own: if a moves at 5 along x into
    // a resting b, a is told -5 and b is told 5.
    Collision forA = Describe(*b, p.velocityB - p.velocityA, p.contactsOnA);
    Collision forB = Describe(*a, p.velocityA - p.velocityB, std::move(onB));
    auto call = [&](std::vector<Ref<Component>>& to, const Collision& col) {
        for (auto& r : to) {
            if (!r) continue;
            if (phase == Phase::Enter) r->OnCollisionEnter(col);
            if (phase == Phase::Stay) r->OnCollisionStay(col);
            if (phase == Phase::Exit) r->OnCollisionExit(col);
        }
    };
    call(listenersA, forA);
    call(listenersB, forB);
}

}  // namespace engine
