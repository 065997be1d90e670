/*
 * Keeps the settings in its own fields and forwards them to a mixer channel created on the first
 * Play or PlayOneShot. Settings made earlier are copied over at that point; Stop, Pause, UnPause
 * and setTime do nothing before it. OnDisable silences the channel but keeps it, while OnDestroy
 * and the destructor give it up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

AudioSource::~AudioSource() {
    release();
}

AudioMixer* AudioSource::channel() {
    if (mixer_) return mixer_.get();
    auto* system = world().GetSystem<AudioSystem>();
    if (!system) return nullptr;
    // Shares ownership, so the channel can still be destroyed if the audio system goes first.
    mixer_ = system->mixer();
    channel_ = mixer_->CreateChannel();
    mixer_->SetVolume(channel_, mute_ ? 0.f : volume_);
    mixer_->SetPitch(channel_, pitch_);
    mixer_->SetLoop(channel_, loop_);
    return mixer_.get();
}

void AudioSource::release() {
    if (mixer_) mixer_->DestroyChannel(channel_);
    // An empty pointer makes the second call, from the destructor after OnDestroy, do nothing.
    mixer_.reset();
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    if (mixer_) mixer_->Play(channel_, nullptr);  // drops the old clip, keeps one-shots
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (auto* m = channel()) m->Play(channel_, clip_);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (auto* m = channel()) m->PlayOneShot(channel_, std::move(clip), volumeScale);
}

void AudioSource::Stop() {
    if (mixer_) mixer_->Stop(channel_);
}

void AudioSource::Pause() {
    if (mixer_) mixer_->SetPaused(channel_, true);
}

void AudioSource::UnPause() {
    if (mixer_) mixer_->SetPaused(channel_, false);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (mixer_) mixer_->SetLoop(channel_, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (mixer_) mixer_->SetVolume(channel_, mute_ ? 0.f : volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.f, 3.f);
    if (mixer_) mixer_->SetPitch(channel_, pitch_);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    // setVolume sends 0 while muted but leaves volume_ as it was, so unmuting brings the old level
    // back.
    setVolume(volume_);
}

bool AudioSource::isPlaying() const {
    return mixer_ && mixer_->IsPlaying(channel_);
}

float AudioSource::time() const {
    return mixer_ ? mixer_->Time(channel_) : 0.f;
}

void AudioSource::setTime(float seconds) {
    if (mixer_) mixer_->SetTime(channel_, seconds);
}

void AudioSource::OnEnable() {
    // Play starts the clip from its beginning, so enabling again does not resume it.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    release();
}

}  // namespace engine
