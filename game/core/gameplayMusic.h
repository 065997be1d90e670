#pragma once
// Music in the world plays at the effects volume, so the pause and refuel mutes
// silence it with the other sounds of the drive. A source with a hearing
// distance also fades with the distance to the scene's ears, so a radio is
// heard near it, not across the city.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class AudioListener;
}  // namespace engine

class gameplayMusic : public engine::Component {
public:
    engine::Ref<engine::AudioSource> music;
    float hearingDistance = 0;  // m; 0: heard everywhere

    void Awake() override;
    void Update() override;

private:
    float distanceFade();

    engine::Ref<engine::AudioListener> ears_;
    float searchIn_ = 0;  // s until the ears are looked for again
};
