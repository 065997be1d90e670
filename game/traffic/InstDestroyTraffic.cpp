/*
 * Places a spawned car on the ground and later takes it out of the traffic. SpawnLocate runs once,
 * guarded by fullInst, and for cars of the spawner it also turns on the periodic check in Update.
 * That check starts a fade when the car is too far away and calls Remove once the fade is done.
 * Remove is also called by the spawner, so removed_ keeps the bookkeeping from happening twice.
 */
#include "game/traffic/InstDestroyTraffic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/TorviFastTraffic.h"
#include "game/traffic/shaderAlpha.h"
#include "game/traffic/wayDiabler.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kRayLength = 300;
constexpr float kSpawnPush = 200;
}  // namespace

void InstDestroyTraffic::faceLook() {
    GameObject* look = SPLook.get();
    if (!look) return;
    Vec3 to = look->transform().position() - transform().position();
    to.y = 0;
    // A waypoint straight above or below gives no heading, so the current rotation stays.
    if (to.sqrLength() < 1e-6f) return;
    transform().setRotation(Quat::Euler(0, std::atan2(to.x, to.z) * engine::kRad2Deg, 0));
}

void InstDestroyTraffic::spawnPos() {
    faceLook();
    if (spawnAtSpeed)
        if (auto* body = GetComponent<engine::Rigidbody>())
            body->AddForce(transform().forward() * kSpawnPush);
}

void InstDestroyTraffic::SpawnLocate() {
    if (!canSetPos || fullInst) return;
    if (DebugMode) {
        faceLook();
    } else {
        if (GameObject* sp = SP.get())
            transform().setPosition(sp->transform().position() + Vec3{0, 2, 0});
        faceLook();
        // Casts down from 1 m above the point, so ground slightly higher than the point is still
        // met. On a miss both outputs keep their earlier values.
        auto down = [&](Vec3 from, Vec3& out, engine::RaycastHit* keep) {
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(from + Vec3{0, 1, 0}, Vec3::down(), hit, kRayLength,
                                          layerMaskSpawn))
                return;
            out = hit.point;
            if (keep) *keep = hit;
        };
        // Read only after the move and the turn above, so that sample points attached to the car
        // are taken at its new place. A missing one falls back to the car's own position.
        const Vec3 a = tg1 ? tg1->transform().position() : transform().position();
        const Vec3 b = tg2 ? tg2->transform().position() : transform().position();
        down(a, tg1pos, nullptr);
        down(b, tg2pos, nullptr);
        engine::RaycastHit middle;
        down((a + b) * 0.5f, YhitSpawn, &middle);
        // The pitch of the line from tg1's ground point to tg2's.
        const Vec3 d = tg2pos - tg1pos;
        // The pitch compares the rise with the horizontal run: 1 m up over 10 m gives about 5.7
        // degrees. With no run the slope is undefined and counts as level.
        const float run = std::sqrt(d.x * d.x + d.z * d.z);
        angleSpawn = run > 1e-6f ? std::atan2(d.y, run) * engine::kRad2Deg : 0;
        const float yaw = transform().rotation().eulerAngles().y;
        transform().setRotation(Quat::Euler(USEROT ? angleSpawn : 0, yaw, 0));
        // On this terrain the car is set 1 m higher than addYspawn alone would put it.
        if (middle.collider && middle.collider->gameObject().name() == "TerrainLOW") addYspawn += 1;
        const Vec3 p = transform().position();
        if (!marker_) marker_ = GameObject::Create("SPWN");
        marker_->transform().setPosition({p.x, YhitSpawn.y, p.z});
        // Only the height comes from the ground hit; x and z stay where the spawn waypoint put
        // them.
        transform().setPosition({p.x, YhitSpawn.y + addYspawn, p.z});
    }
    if (setByTrafficManager) {
        // Without this branch canRepiat keeps its value, false by default, and Update then never
        // checks the car.
        firstCkechPoint = playerCamera;
        GameObject* cam = playerCamera.get();
        engine::Transform* parent = cam ? cam->transform().parent() : nullptr;
        secondCheckPoint = parent ? &parent->gameObject() : nullptr;
        canRepiat = true;
    }
    fullInst = true;
    if (spawnAtSpeed)
        if (auto* body = GetComponent<engine::Rigidbody>())
            body->AddForce(transform().forward() * kSpawnPush);
}

void InstDestroyTraffic::Update() {
    if (!canRepiat || removed_) return;
    waitRepiat -= engine::Time::deltaTime();
    if (waitRepiat > 0) return;
    waitRepiat = 1;
    check();
}

void InstDestroyTraffic::check() {
    // With spawning off the car goes at once, without regard to distance or fade.
    if (TorviFastTraffic::desibleSpawn) {
        Remove();
        return;
    }
    GameObject* cam = playerCamera.get();
    if (cam) {
        distanceNow = (cam->transform().position() - transform().position()).length();
        // goHide is never cleared here, so a car that was once too far away goes even if the
        // camera comes back.
        if (distanceNow > hideDistance) goHide = true;
    }
    if (!goHide) return;
    shaderAlpha* fade = shader.get();
    if (fade && !fade->hided) {
        // The first pass starts the fade and later passes wait for hided. A car without a fade
        // component skips this and is removed directly.
        if (!fade->canChange) fade->canChange = fade->isHide = true;
        return;
    }
    Remove();
}

void InstDestroyTraffic::Remove() {
    if (removed_) return;
    removed_ = true;
    // Gives the slot back: InstantiateAiCar refuses new cars while countCars is at maxCount.
    if (TorviFastTraffic* spawner = trafficManager.get()) --spawner->countCars;
    if (wayDiabler* blocker = wayDisabler.get()) blocker->release();
    engine::Destroy(&gameObject());
}

void InstDestroyTraffic::OnDestroy() {
    // The marker is created as an object of its own, not under the car, so it has to be destroyed
    // separately.
    if (GameObject* m = marker_.get()) engine::Destroy(m);
}
