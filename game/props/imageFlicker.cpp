/*
 * Counts repiat down and refills it from repiatMax at each flip, so repiat alone sets the first
 * interval.
 */
#include "game/props/imageFlicker.h"

#include "engine/core/Time.h"

void imageFlicker::Update() {
    repiat -= engine::Time::deltaTime();
    if (repiat > 0) return;
    repiat = repiatMax;
    if (img) img->SetActive(!img->activeSelf());
}
