#pragma once
// Plays clips on its object: one clip of its own (Play, Stop, Pause, loop) and
// any number of one-shots on top (PlayOneShot); volume and pitch apply to both.
// Builders can set the tunables before Awake; with playOnAwake and a clip set the
// clip starts whenever the source is enabled. Without an AudioSystem in the world
// nothing plays and isPlaying stays false.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    bool playOnAwake = true;

    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops the one that is playing.
    void setClip(AudioClipPtr clip);
    void Play();
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // 0..3; the original also rejects faster rates
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool isPlaying() const;
    float time() const;
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The mixer channel, set up on first use; nullptr without an audio system.
    AudioMixer* channel();
    void release();

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1, pitch_ = 1;
    bool mute_ = false;
    std::shared_ptr<AudioMixer> mixer_;
    int channel_ = 0;
};

}  // namespace engine
