/*
 * Eases the object each frame towards a goal rebuilt from its present position, so two axes have
 * no gap to close and one does the moving. The first enabling records the place to return to, and
 * later ones keep it.
 */
#include "game/camera/MoveZ.h"

#include "engine/core/Time.h"
#include "game/camera/Smoothing.h"

using engine::Vec3;

void MoveZ::OnEnable() {
    if (!saved_) {
        savedPos = transform().position();
        saved_ = true;
    }
    // Speed kept from an earlier run would push the first step.
    velocity_ = {};
}

void MoveZ::OnDisable() {
    if (saved_) transform().setPosition(savedPos);
}

Vec3 MoveZ::goalPoint() const {
    Vec3 p = transform().position();
    if (goalX) p = {goal, p.y, p.z};
    if (goalY) p = {transform().position().x, goal, transform().position().z};
    if (goalZ) p = {transform().position().x, transform().position().y, goal};
    return p;
}

void MoveZ::Update() {
    Vec3 to = goalPoint();
    transform().setPosition(smoothing::SmoothDamp(transform().position(), to, velocity_, speed,
                                                  engine::Time::deltaTime()));
    if (Distance(transform().position(), to) > changeNext) return;
    gameObject().SetActive(false);
    if (NextCam) NextCam->SetActive(true);
}
