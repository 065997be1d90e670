#pragma once
// The voices that are sounding, shared by the main thread (sources start,
// stop and tune them) and the audio thread (which mixes them). Every access
// takes the one lock; the audio thread holds it only while mixing a block.
// Without a device the audio system calls Advance instead of the audio thread
// calling Mix, so sounds still end on time.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ListenerSwitches.h"

namespace engine {

class AudioMixer {
public:
    // A channel is what one source plays through: its clip and its one-shots.
    int CreateChannel();
    void DestroyChannel(int channel);

    void Play(int channel, AudioClipPtr clip);
    void PlayOneShot(int channel, AudioClipPtr clip, float volumeScale);
    // Stops the clip and every one-shot.
    void Stop(int channel);
    void SetPaused(int channel, bool paused);
    void SetVolume(int channel, float volume);
    // The playback rate: 2 plays an octave up in half the time.
    void SetPitch(int channel, float pitch);
    void SetLoop(int channel, bool loop);
    void SetTime(int channel, float seconds);

    // The clip or a one-shot is sounding (a paused channel is not playing;
    // a paused listener leaves it playing).
    bool IsPlaying(int channel) const;
    // Seconds into the clip; 0 when it is not playing.
    float Time(int channel) const;
    std::size_t voiceCount() const;

    // The listener's switches it obeys; its own (unpaused, full volume) until told.
    // Set before the audio thread starts.
    void listenTo(std::shared_ptr<const ListenerSwitches> switches) {
        listener_ = std::move(switches);
    }

    // Adds `frames` stereo frames into out (which it clears first), moving every voice on.
    void Mix(float* out, int frames);
    // The same without output: the silent run.
    void Advance(std::int64_t frames);

private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0;  // in clip frames
        float scale = 1;
    };
    struct Channel {
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
        std::optional<Voice> main;
        std::vector<Voice> oneShots;
    };

    // Moves the voice on by `frames` output frames; false once it has run out.
    static bool Render(Voice& voice, const Channel& channel, float gain, float* out,
                       std::int64_t frames, bool loop);
    void run(float* out, std::int64_t frames);
    Channel* find(int channel);
    const Channel* find(int channel) const;

    std::shared_ptr<const ListenerSwitches> listener_ = std::make_shared<ListenerSwitches>();
    mutable std::mutex lock_;
    std::map<int, Channel> channels_;
    int nextChannel_ = 1;
};

}  // namespace engine
