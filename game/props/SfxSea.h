#pragma once
// The sound of the sea, heard only while the player is inside its trigger volume.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class SfxSea : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
