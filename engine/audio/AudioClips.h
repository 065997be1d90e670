#pragma once
// Clips by name, so game code loads its sounds the way it loads resources:
// AudioClips::Load("ost1"). The program registers what it has at start-up.
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClips {
public:
    // Replaces a clip already registered under the name.
    static void Register(std::string name, AudioClipPtr clip);
    // nullptr, with a logged error, for a name nobody registered.
    static AudioClipPtr Load(std::string_view name);
    static bool Has(std::string_view name);
    static void Clear();

    // The built-in sounds: "click", "engine", "horn", "splash", "jingle", the
    // refusal "deny", the street-organ "song", the music tracks "ost1", "ost2", "ost3", and the
    // car's: "engineIdle", "engineMid", "engineHigh", "tyreSkid", "crashLight", "crashHeavy",
    // "gearShift".
    static void RegisterGeneratedSounds();
};

}  // namespace engine
