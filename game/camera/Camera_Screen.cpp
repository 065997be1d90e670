/*
 * Init gathers the tagged points and ChangeCamPoint copies the pose of one picked at random, so
 * Init has to run first.
 */
#include "game/camera/Camera_Screen.h"

#include "engine/core/Random.h"

void Camera_Screen::Init() {
    camera_Point.clear();
    for (engine::GameObject* point : engine::GameObject::FindGameObjectsWithTag(kPointTag))
        camera_Point.emplace_back(point);
    ChangeCamPoint();
}

void Camera_Screen::ChangeCamPoint() {
    std::vector<engine::GameObject*> alive;
    // Points may have gone since Init, so empty references are dropped before drawing; with none
    // left the camera stays put.
    for (const auto& p : camera_Point)
        if (p) alive.push_back(p.get());
    if (alive.empty()) return;
    engine::GameObject* point = alive[std::size_t(engine::Random::Range(0, int(alive.size())))];
    transform().SetPositionAndRotation(point->transform().position(),
                                       point->transform().rotation());
}
