/*
 * Adds up the turned angle and applies it about z: at speed 90, half a second gives 45 degrees.
 */
#include "game/drive/UIRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void UIRotation::Update() {
    rot += speed * engine::Time::deltaTime();
    if (img) img->transform().setLocalRotation(engine::Quat::Euler(0, 0, rot));
}
