/*
 * Sets pitch and volume on the source, then fires the clip as a one-shot.
 */
#include "game/core/sfxPlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"

void sfxPlay::Awake() {
    if (!audios) audios = GetComponent<engine::AudioSource>();
    if (!audios) {
        audios = gameObject().AddComponent<engine::AudioSource>(
            [](engine::AudioSource& s) { s.playOnAwake = false; });
    }
}

void sfxPlay::play(const engine::AudioClipPtr& clip) {
    if (!audios || !clip) return;
    audios->setPitch(engine::Time::timeScale());
    if (volumeChange) {
        audios->setVolume(volumeOnce * Config::volume);
        // The scale serves one sound; a call that returned early for a missing clip leaves it
        // pending for the next.
        volumeChange = false;
    } else {
        audios->setVolume(Config::volume);
    }
    audios->PlayOneShot(clip);
}
