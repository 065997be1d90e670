/*
 * Scales the turn by frame time, so a 0.02 s frame turns 0.2 degrees.
 */
#include "game/props/Muehlenrad.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Muehlenrad::Update() {
    transform().Rotate({0, 0, kDegreesPerSecond * engine::Time::deltaTime()});
}
