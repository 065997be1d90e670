#pragma once
// Opens the sound device and feeds it from the mixer. Without a device (none
// present, SDL_AUDIODRIVER=dummy, a headless run, or `silent` asked for) the
// same mixer runs silently: it moves every sound on by the real time of each
// frame, so isPlaying and time behave as they would with speakers.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace engine {

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(bool silent = false);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool silent() const { return device_ == 0; }
    const std::shared_ptr<AudioMixer>& mixer() const { return mixer_; }

    void EndFrame() override;

private:
    bool openDevice();

    std::shared_ptr<AudioMixer> mixer_ = std::make_shared<AudioMixer>();
    std::uint32_t device_ = 0;
    bool subsystemOpen_ = false;
    double silentSeconds_ = 0;
    std::int64_t silentFrames_ = 0;
};

}  // namespace engine
