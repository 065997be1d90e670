/*
 * Drives AudioMixer directly: a test makes a channel, starts voices on it and reads the mixed
 * frames from a buffer.
 */
#include <gtest/gtest.h>

#include "engine/audio/ListenerSwitches.h"
#include "engine/audio/AudioMixer.h"

using engine::AudioClip;
using engine::AudioMixer;

namespace {

std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    // 9 is outside the range of mixed sound, so a sample that Mix leaves unwritten shows up.
    std::vector<float> out(static_cast<std::size_t>(frames) * AudioClip::kChannels, 9.f);
    mixer.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(AudioMixer, SumsVoicesScaledByVolumesAndClipsTheResult) {
    AudioMixer mixer;
    int ch = mixer.CreateChannel();
    auto tone = AudioClip::FromMono("tone", std::vector<float>(100, 0.4f));
    mixer.SetVolume(ch, 0.5f);
    mixer.Play(ch, tone);
    mixer.PlayOneShot(ch, tone, 0.5f);
    // 0.4 at volume 0.5 gives 0.2 and the one-shot at a further 0.5 gives 0.1, so 0.3; the
    // listener's 0.5 below halves that to 0.15.
    EXPECT_NEAR(MixFrames(mixer, 4)[0], 0.4f * 0.5f + 0.4f * 0.5f * 0.5f, 1e-6);

    auto listener = std::make_shared<engine::ListenerSwitches>();
    mixer.listenTo(listener);
    listener->volume = 0.5f;
    EXPECT_NEAR(MixFrames(mixer, 4)[1], 0.15f, 1e-6);
    listener->volume = 1.f;

    mixer.SetVolume(ch, 1);
    for (int i = 0; i < 4; ++i) mixer.PlayOneShot(ch, tone, 1);
    // The four one-shots alone add up to 1.6, so the mix is cut to 1.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 4)[0], 1.f);
}

TEST(AudioMixer, EndedVoiceLeavesSilenceAfterIt) {
    AudioMixer mixer;
    int ch = mixer.CreateChannel();
    mixer.Play(ch, AudioClip::FromMono("short", std::vector<float>(3, 0.25f)));
    auto out = MixFrames(mixer, 6);
    // Samples are interleaved, so 2 * 2 is the left side of frame 2, the clip's last.
    EXPECT_FLOAT_EQ(out[2 * 2], 0.25f);
    EXPECT_FLOAT_EQ(out[3 * 2], 0.f);
    EXPECT_FALSE(mixer.IsPlaying(ch));
}

TEST(AudioMixer, DestroyedOrUnknownChannelIsIgnored) {
    AudioMixer mixer;
    int ch = mixer.CreateChannel();
    mixer.DestroyChannel(ch);
    mixer.Play(ch, AudioClip::GenerateClick());
    mixer.SetPitch(42, 2);
    EXPECT_FALSE(mixer.IsPlaying(ch));
    EXPECT_EQ(mixer.voiceCount(), 0u);
}
