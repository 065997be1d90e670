/*
 * Lowers the fade level each frame while the source plays, then stops it and restores level and
 * volume.
 */
#include "game/core/DiscoverMusic.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"

void DiscoverMusic::Awake() {
    speedMinus = 0.11f;
    if (!audi) audi = GetComponent<engine::AudioSource>();
}

void DiscoverMusic::Update() {
    if (!audi || !audi->isPlaying()) return;
    if (vol > 0) {
        vol -= engine::Time::deltaTime() * speedMinus;
        // Clamped because the last step can overshoot zero; from 1 at 0.11 per second the fade
        // takes about 9.1 s.
        audi->setVolume(std::max(vol, 0.0f) * Config::volume);
    }
    if (vol <= 0) {
        audi->Stop();
        vol = 1;
        audi->setVolume(1);
    }
}

void DiscoverMusic::startPlay() {
    if (audi) audi->Play();
}
