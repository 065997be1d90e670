#pragma once
// An ambient song in the world: it plays, then stays silent for a random pause
// between minWait and maxWait seconds, and plays again.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class MusicPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audi;
    std::vector<engine::AudioClipPtr> song;
    float wait = 0;  // seconds of silence left
    float minWait = 8, maxWait = 20;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void playSong();
};
