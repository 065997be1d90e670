/*
 * Gives the tank a full refill when a collider tagged Player enters, then hides itself and counts
 * down to its return in Update.
 */
#include "game/drive/nitroPickUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/sfxPlay.h"
#include "game/drive/ScorePopup.h"
#include "game/drive/nitro.h"

namespace {
constexpr float kPickupVolume = 0.7f;
}

void nitroPickUp::OnTriggerEnter(engine::Collider& other) {
    if (!activated || !other.CompareTag("Player")) return;
    if (sfx && audi) {
        // The volume is set before play so that it is in place for this clip.
        sfx->volumeChange = true;
        sfx->volumeOnce = kPickupVolume;
        sfx->play(audi);
    }
    if (nitroU) nitroU->addingNitro = 1;
    activeWait = kRespawnSeconds;
    // Only collider and renderer go off; the component stays enabled because its Update has to run
    // the countdown.
    if (col) col->setEnabled(false);
    if (rend) rend->setEnabled(false);
    activated = false;
    if (TextPickup) scorepopup::Spawn(*TextPickup, TextPickup->text, TextPickup->color);
}

void nitroPickUp::Update() {
    if (activated) return;
    activeWait -= engine::Time::deltaTime();
    if (activeWait > 0) return;
    if (col) col->setEnabled(true);
    if (rend) rend->setEnabled(true);
    activated = true;
}
