#pragma once
// The jingle of a discovery pickup: it starts at full level and fades out
// over about 9 s, following the game's sound volume, then stops.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class DiscoverMusic : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audi;
    float speedMinus = 0.11f;  // fade level lost a second
    float vol = 1;             // fade level
    float time = 0;

    void Update() override;
    void startPlay();
};
