#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

void MixCallback(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    int frames = bytes / static_cast<int>(sizeof(float) * AudioClip::kChannels);
    mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

bool DummyDriverAsked() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver && std::string(driver) == "dummy";
}

}  // namespace

AudioSystem::AudioSystem(bool silent) {
    if (World::exists()) mixer_->listenTo(World::current().sharedState<ListenerSwitches>());
    // The dummy driver would pull samples on its own clock; the silent run keeps
    // sound timing in step with the frames instead.
    if (silent || Application::isHeadless() || DummyDriverAsked()) return;
    if (!openDevice()) Debug::LogWarning("Audio: no sound device, running silently");
}

bool AudioSystem::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemOpen_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kChannels;
    want.samples = 1024;
    want.callback = MixCallback;
    want.userdata = mixer_.get();
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

AudioSystem::~AudioSystem() {
    // Closing waits for the callback to return, so the mixer outlives the audio thread.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::EndFrame() {
    if (!silent()) return;
    // Whole frames of the total, so rounding never lets a sound drift from the clock.
    silentSeconds_ += Time::unscaledDeltaTime();
    auto target = static_cast<std::int64_t>(std::llround(silentSeconds_ * AudioClip::kFrequency));
    std::int64_t step = target - silentFrames_;
    silentFrames_ = target;
    mixer_->Advance(step);
}

}  // namespace engine
