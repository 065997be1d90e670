#pragma once
// The jingle of a discovery: started by the pickup, it fades out over about
// nine seconds (at the effects volume) and then stops, ready for the next one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class DiscoverMusic : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audi;
    float speedMinus = 0.11f;  // fade per second
    float vol = 1;             // fade level

    void Awake() override;
    void Update() override;
    void startPlay();
};
