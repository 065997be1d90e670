/*
 * Counts vol down from 1 while the source plays, scaling it by the effects volume; once it is used
 * up, Update stops the source and refills vol for the next startPlay.
 */
#include "game/drive/DiscoverMusic.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"

void DiscoverMusic::startPlay() {
    if (!audi) return;
    audi->setVolume(vol * Config::volume);
    audi->Play();
}

void DiscoverMusic::Update() {
    if (!audi || !audi->isPlaying()) return;
    if (vol > 0) {
        vol -= engine::Time::deltaTime() * speedMinus;
        audi->setVolume(std::max(vol, 0.0f) * Config::volume);
        return;
    }
    audi->Stop();
    vol = 1;
    audi->setVolume(1);
}
