#pragma once
// The ears of the scene (put one on the main camera) and the switches every
// sound obeys: AudioListener::pause = true freezes all sounds where they are
// (the pause menu), volume scales everything. Both are read by the audio thread.
#include <atomic>

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static inline std::atomic<bool> pause{false};
    static inline std::atomic<float> volume{1.f};
};

}  // namespace engine
