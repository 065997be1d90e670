/*
 * Reapplies the angle on each update, undoing turns made since the last.
 */
#include "game/props/AlwaysDown.h"

#include "engine/core/Transform.h"

void AlwaysDown::Update() {
    transform().setEulerAngles(angle);
}
