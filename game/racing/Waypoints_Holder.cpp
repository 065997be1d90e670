/*
 * Builds and prepares a chain of waypoints and scales its speeds. New points go through append,
 * which ties them to this holder and gives them their index; addwaypoint and checkRay only choose
 * the pose. The ground, look and angle steps then work on the finished chain, the angles last,
 * since they depend on where the points stand and which way they face. While playing, Awake saves
 * the points' speed percentages and Update rescales from them.
 */
#include "game/racing/Waypoints_Holder.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "game/racing/Waypoint.h"

using engine::GameObject;
using engine::Vec3;

void Waypoints_Holder::Awake() {
    if (!useInreaseSpeed) return;
    speeds.clear();
    // A missing point still takes a slot, so that speeds and waypoints share their indexes.
    for (const auto& w : waypoints) speeds.push_back(w ? w->percentspeed : 0);
}

void Waypoints_Holder::Update() {
    if (!useInreaseSpeed) return;
    // Scaling starts from the saved value, so it does not compound from frame to frame: 80 at
    // increaseX 1.5 stays 120. Points added after Awake have no saved speed and are left alone.
    for (std::size_t i = 0; i < waypoints.size() && i < speeds.size(); ++i)
        if (waypoints[i]) waypoints[i]->percentspeed = increaseX * speeds[i];
}

Waypoint* Waypoints_Holder::at(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[index].get();
}

GameObject* Waypoints_Holder::objectAt(int index) const {
    Waypoint* w = at(index);
    return w ? &w->gameObject() : nullptr;
}

Waypoint* Waypoints_Holder::append(Vec3 position, engine::Quat rotation) {
    std::string name = "w" + std::to_string(waypoints.size() + 1);
    GameObject* go = wayinst.empty() ? nullptr : engine::Resources::Instantiate(wayinst);
    if (!wayinst.empty() && !go)
        engine::Debug::LogError("Waypoints_Holder: no waypoint resource " + wayinst +
                                "; adding an empty waypoint");
    if (!go) go = GameObject::Create(name);
    go->setName(name);
    go->transform().SetParent(&transform(), false);
    go->transform().SetPositionAndRotation(position, rotation);
    auto* point = go->GetComponent<Waypoint>();
    if (!point) point = go->AddComponent<Waypoint>();
    point->holder = this;
    // Taken before the push, so the id is the index: the third point is named w3 and has id 2.
    point->id = static_cast<int>(waypoints.size());
    waypoints.emplace_back(point);
    return point;
}

Waypoint* Waypoints_Holder::addwaypoint(int editorcamera) {
    Vec3 position = transform().position();
    engine::Quat rotation = transform().rotation();
    if (!waypoints.empty() && editorcamera == 0)
        if (GameObject* last = objectAt(lastIndex())) {
            position = last->transform().position();
            rotation = last->transform().rotation();
        }
    return append(position, rotation);
}

Waypoint* Waypoints_Holder::checkRay(Vec3 pos) {
    posToSpawn = pos;
    return append(pos, transform().rotation());
}

void Waypoints_Holder::deleteallwaypoints() {
    for (const auto& w : waypoints)
        if (w) engine::DestroyImmediate(&w->gameObject());
    waypoints.clear();
    speeds.clear();
    angles.clear();
}

void Waypoints_Holder::groundall() {
    for (const auto& w : waypoints) {
        if (!w) continue;
        engine::Transform& t = w->transform();
        if (engine::Physics::Raycast(t.position(), Vec3::down(), w->hit))
            t.setPosition(w->hit.point);
    }
}

void Waypoints_Holder::lookStart() {
    int n = static_cast<int>(waypoints.size());
    for (int i = 0; i < n; ++i) {
        GameObject* self = objectAt(i);
        // With four points, index 3 wraps to 0; a lone point would face itself and is skipped.
        GameObject* next = objectAt((i + 1) % n);
        if (!self || !next || next == self) continue;
        self->transform().LookAt(next->transform().position());
    }
}

void Waypoints_Holder::nextAngleCalculate() {
    int n = static_cast<int>(waypoints.size());
    if (n < 2) return;
    // The whole chain is checked before the first write, so a broken chain keeps its old angles.
    for (const auto& w : waypoints)
        if (!w) {
            engine::Debug::LogError("Waypoints_Holder " + name() +
                                    ": a waypoint of the chain is missing; angles not computed");
            return;
        }
    auto angleAt = [&](int self, int previous) {
        engine::Transform& t = waypoints[self]->transform();
        // A point facing +z with the previous one 10 behind it has back (0, 0, -10) and right (1,
        // 0, 0): 90 degrees.
        Vec3 back = waypoints[previous]->transform().position() - t.position();
        waypoints[self]->NextAngle = engine::Angle(back, t.right());
    };
    for (int i = 0; i + 1 < n; ++i) angleAt(i + 1, i);
    angleAt(0, n - 1);
    angles.clear();
    for (const auto& w : waypoints) angles.push_back(w->NextAngle);
}
