/*
 * Plays one clip with random gaps: playSong starts it and draws the next pause at once, and Update
 * counts that pause down only while the source is silent.
 */
#include "game/core/MusicPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void MusicPlayer::Awake() {
    if (!audi) audi = GetComponent<engine::AudioSource>();
}

void MusicPlayer::Start() {
    playSong();
}

void MusicPlayer::Update() {
    if (!audi || audi->isPlaying()) return;
    wait -= engine::Time::deltaTime();
    if (wait <= 0) playSong();
}

void MusicPlayer::playSong() {
    if (audi && !song.empty() && song[0]) {
        audi->setLoop(false);
        audi->setClip(song[0]);
        audi->Play();
    }
    // Drawn even without a clip, so retries are spaced too.
    wait = engine::Random::Range(minWait, maxWait);
}
