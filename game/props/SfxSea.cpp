/*
 * Starts the source when the player enters and stops it on leaving; other colliders are ignored.
 */
#include "game/props/SfxSea.h"

#include "engine/audio/AudioSource.h"
#include "game/props/PlayerTag.h"

void SfxSea::OnTriggerEnter(engine::Collider& other) {
    if (source && IsPlayer(other)) source->Play();
}

void SfxSea::OnTriggerExit(engine::Collider& other) {
    if (source && IsPlayer(other)) source->Stop();
}
