/*
 * Plays voices into interleaved float output. The control methods look a channel up by id under
 * the lock and change its state; Mix and Advance both go through run, which walks the unpaused
 * channels and has Render move each voice on, dropping those that have run out. An unknown id is
 * ignored, so a late call on a destroyed channel does nothing. Positions count clip frames, not
 * output samples.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ListenerSwitches.h"

namespace engine {

int AudioMixer::CreateChannel() {
    std::lock_guard guard(lock_);
    // Ids count up and are not handed out again after DestroyChannel, so a stale id does not reach
    // a newer channel.
    int id = nextChannel_++;
    channels_[id];
    return id;
}

void AudioMixer::DestroyChannel(int channel) {
    std::lock_guard guard(lock_);
    channels_.erase(channel);
}

// Takes no lock itself, because the mutex is not recursive: the caller holds it for as long as it
// uses the pointer.
AudioMixer::Channel* AudioMixer::find(int channel) {
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

const AudioMixer::Channel* AudioMixer::find(int channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

void AudioMixer::Play(int channel, AudioClipPtr clip) {
    std::lock_guard guard(lock_);
    Channel* c = find(channel);
    if (!c) return;
    // Starting a clip also lifts a pause. A null or empty clip only drops the main voice;
    // one-shots go on either way.
    c->paused = false;
    c->main.reset();
    if (clip && clip->frames() > 0) c->main = Voice{std::move(clip), 0, 1};
}

void AudioMixer::PlayOneShot(int channel, AudioClipPtr clip, float volumeScale) {
    // Empty clips are kept out because Render reads a frame before it checks for the end.
    if (!clip || clip->frames() == 0) return;
    std::lock_guard guard(lock_);
    if (Channel* c = find(channel)) c->oneShots.push_back(Voice{std::move(clip), 0, volumeScale});
}

void AudioMixer::Stop(int channel) {
    std::lock_guard guard(lock_);
    if (Channel* c = find(channel)) {
        c->main.reset();
        c->oneShots.clear();
        c->paused = false;
    }
}

void AudioMixer::SetPaused(int channel, bool paused) {
    std::lock_guard guard(lock_);
    if (Channel* c = find(channel)) c->paused = paused;
}

void AudioMixer::SetVolume(int channel, float volume) {
    std::lock_guard guard(lock_);
    if (Channel* c = find(channel)) c->volume = volume;
}

void AudioMixer::SetPitch(int channel, float pitch) {
    std::lock_guard guard(lock_);
    if (Channel* c = find(channel)) c->pitch = pitch;
}

void AudioMixer::SetLoop(int channel, bool loop) {
    std::lock_guard guard(lock_);
    if (Channel* c = find(channel)) c->loop = loop;
}

void AudioMixer::SetTime(int channel, float seconds) {
    std::lock_guard guard(lock_);
    Channel* c = find(channel);
    if (!c || !c->main) return;
    // Held to the last frame so Render's index stays inside the clip: with 100 frames the position
    // lands between 0 and 99.
    double frames = static_cast<double>(c->main->clip->frames());
    c->main->position =
        std::clamp(static_cast<double>(seconds) * AudioClip::kFrequency, 0.0, frames - 1);
}

bool AudioMixer::IsPlaying(int channel) const {
    std::lock_guard guard(lock_);
    const Channel* c = find(channel);
    return c && !c->paused && (c->main || !c->oneShots.empty());
}

float AudioMixer::Time(int channel) const {
    std::lock_guard guard(lock_);
    const Channel* c = find(channel);
    if (!c || !c->main) return 0;
    return static_cast<float>(c->main->position / AudioClip::kFrequency);
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard guard(lock_);
    std::size_t n = 0;
    for (const auto& [id, c] : channels_) n += (c.main ? 1 : 0) + c.oneShots.size();
    return n;
}

void AudioMixer::Mix(float* out, int frames) {
    // Cleared before run, which returns early under a paused listener and so leaves the block
    // silent.
    std::fill(out, out + static_cast<std::size_t>(frames) * AudioClip::kChannels, 0.f);
    run(out, frames);
    // Voices are summed without a limit: two at 0.8 make 1.6, cut to 1 here.
    for (int i = 0; i < frames * AudioClip::kChannels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void AudioMixer::Advance(std::int64_t frames) {
    run(nullptr, frames);
}

void AudioMixer::run(float* out, std::int64_t frames) {
    // The paused listener freezes every sound where it is, the way a pause menu expects.
    if (listener_->pause || frames <= 0) return;
    // Read once, so the whole block has one volume even if the main thread changes it meanwhile.
    float listenerVolume = listener_->volume;
    std::lock_guard guard(lock_);
    for (auto& [id, c] : channels_) {
        if (c.paused) continue;
        float gain = c.volume * listenerVolume;
        if (c.main && !Render(*c.main, c, gain, out, frames, c.loop)) c.main.reset();
        auto& shots = c.oneShots;
        // The predicate does the mixing too: it renders each one-shot once, and those that ran out
        // are removed.
        shots.erase(std::remove_if(shots.begin(), shots.end(),
                                   [&](Voice& v) {
                                       return !Render(v, c, gain * v.scale, out, frames, false);
                                   }),
                    shots.end());
    }
}

bool AudioMixer::Render(Voice& voice, const Channel& channel, float gain, float* out,
                        std::int64_t frames, bool loop) {
    const double length = static_cast<double>(voice.clip->frames());
    // A negative pitch counts as 0, which holds the voice in place instead of moving it before the
    // first frame.
    const double rate = std::max(0.f, channel.pitch);
    if (!out) {
        voice.position += rate * static_cast<double>(frames);
        if (voice.position < length) return true;
        if (!loop) return false;
        // The remainder keeps the overshoot, even over several passes: position 250 in a 100-frame
        // clip becomes 50.
        voice.position = std::fmod(voice.position, length);
        return true;
    }
    const float* samples = voice.clip->samples().data();
    const auto last = static_cast<std::int64_t>(length) - 1;
    for (std::int64_t i = 0; i < frames; ++i) {
        auto index = static_cast<std::int64_t>(voice.position);
        float frac = static_cast<float>(voice.position - static_cast<double>(index));
        // Linear interpolation between neighbours: position 2.25 takes three quarters of frame 2
        // and one quarter of frame 3. After the last frame a loop blends into frame 0, while a
        // clip that ends repeats its last frame.
        std::int64_t next = index < last ? index + 1 : (loop ? 0 : index);
        for (int ch = 0; ch < AudioClip::kChannels; ++ch) {
            float a = samples[index * AudioClip::kChannels + ch];
            float b = samples[next * AudioClip::kChannels + ch];
            out[i * AudioClip::kChannels + ch] += gain * (a + (b - a) * frac);
        }
        voice.position += rate;
        if (voice.position >= length) {
            if (!loop) return false;
            voice.position = std::fmod(voice.position, length);
        }
    }
    return true;
}

}  // namespace engine
