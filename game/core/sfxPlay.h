#pragma once
// The one-shot sound player: its pitch follows the time scale (slow motion
// sounds slow) and its volume the effects volume.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class sfxPlay : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audios;
    // Scale the next sound by volumeOnce (then back to the plain volume).
    bool volumeChange = false;
    float volumeOnce = 1;

    void Awake() override;
    void play(const engine::AudioClipPtr& clip);
};
