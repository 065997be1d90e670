#pragma once
// The menu music: plays "ost1", "ost2", "ost3" in turn at the music volume. The
// track number is the run's (Config::musicN), so each menu visit goes on with
// the next track.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class MusicOn : public engine::Component {
public:
    static constexpr int kTracks = 3;

    engine::Ref<engine::AudioSource> music;

    void Awake() override;
    void Update() override;

private:
    bool tracksMissing_ = false;  // a track was not there: stay silent, said once
};
