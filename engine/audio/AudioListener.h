#pragma once
// The ears of the scene (put one on the main camera) and the switches every
// sound obeys: AudioListener::setPause(true) freezes all sounds where they are
// (the pause menu), the volume scales everything. The switches belong to the
// running world (a new one starts unpaused at full volume); the mixer reads
// them on the audio thread.
#include "engine/audio/ListenerSwitches.h"
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static bool pause();
    static void setPause(bool paused);
    static float volume();
    static void setVolume(float volume);
};

}  // namespace engine
