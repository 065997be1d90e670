/*
 * Plays the numbered tracks in turn by polling the source each frame and starting the next when it
 * is silent. The position is kept in Config::musicN, so another MusicOn in the same run carries on
 * from it.
 */
#include "game/core/MusicOn.h"

#include <string>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/Config.h"

void MusicOn::Awake() {
    if (!music) music = GetComponent<engine::AudioSource>();
    if (!music) {
        music = gameObject().AddComponent<engine::AudioSource>(
            [](engine::AudioSource& s) { s.playOnAwake = false; });
    }
}

void MusicOn::Update() {
    if (!music || tracksMissing_) return;
    music->setVolume(Config::musicVolume);
    if (music->isPlaying()) return;
    Config::musicN += 1;
    // From the start value 0 the first track is ost1; after number kTracks comes ost1 again.
    if (Config::musicN > kTracks) Config::musicN = 1;
    std::string name = "ost" + std::to_string(Config::musicN);
    if (!engine::AudioClips::Has(name)) {
        engine::Debug::LogError("MusicOn: no music track \"" + name + "\"; the menu stays silent");
        // Stops Update from logging the same error every frame.
        tracksMissing_ = true;
        return;
    }
    // A looping source would never fall silent, and the next track would never start.
    music->setLoop(false);
    music->setClip(engine::AudioClips::Load(name));
    music->Play();
}
