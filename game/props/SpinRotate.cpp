/*
 * Writes rot as an absolute local rotation and only then advances it, so the first turning frame
 * shows the random angle from Awake. While rotate is off, rot stands still and turning later
 * resumes from it.
 */
#include "game/props/SpinRotate.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SpinRotate::Awake() {
    rot = static_cast<float>(engine::Random::Range(0, 360));
    if (right) {
        engine::Vec3 e = transform().eulerAngles();
        transform().setEulerAngles({e.x, static_cast<float>(engine::Random::Range(0, 360)), e.z});
    }
}

void SpinRotate::Update() {
    if (!rotate) return;
    transform().setLocalRotation(right ? engine::Quat::Euler(0, 0, rot)
                                       : engine::Quat::Euler(0, rot, 0));
    rot += speed * engine::Time::deltaTime();
}
