#pragma once
// A sound held in memory, converted once to the mixer's format (32-bit float,
// stereo, interleaved, AudioClip::kFrequency frames a second) so playing it
// never converts on the audio thread. Clips are shared: sources and the named
// registry hold them through shared pointers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    AudioClip(std::string name, std::vector<float> stereoSamples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / kChannels; }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / kFrequency; }

    // A WAV file; nullptr with a logged error when it is missing or unreadable.
    static AudioClipPtr LoadWav(const std::string& path);
    static AudioClipPtr FromWavBytes(std::string name, const std::vector<std::uint8_t>& bytes);
    // One channel at `frequency` samples a second, copied to both sides.
    static AudioClipPtr FromMono(std::string name, const std::vector<float>& samples,
                                 int frequency = kFrequency);

    // Small sounds made in code, so the game has its sounds without asset files.
    static AudioClipPtr GenerateClick();
    // Loops seamlessly: a whole number of periods of every partial.
    static AudioClipPtr GenerateEngineLoop();
    static AudioClipPtr GenerateHorn();
    static AudioClipPtr GenerateSplash();
    static AudioClipPtr GenerateJingle();
    // A music track of about twenty seconds with an ending; `variant` 1..3 picks the tune.
    static AudioClipPtr GenerateMusicTrack(int variant);
    // A refusal: two low buzzes (a purchase that is not possible).
    static AudioClipPtr GenerateDeny();
    // A short street-organ phrase, played now and then by a prop in the world.
    static AudioClipPtr GenerateStreetSong();
    // A car engine held at `rpm`, looping seamlessly; `layer` 0 (idle), 1 (mid
    // range) or 2 (near the redline) sets its character. Played at pitch
    // rpm / kEngineLayerRpm[layer], the layers cross-fade over the rev range.
    static constexpr float kEngineLayerRpm[3] = {1000, 3000, 6000};
    static AudioClipPtr GenerateEngineLayer(int layer);
    // A tyre sliding over tarmac, looping.
    static AudioClipPtr GenerateTyreSkid();
    // A body hitting something: a knock, or with `heavy` a crash with ringing metal.
    static AudioClipPtr GenerateCrash(bool heavy);
    // The gearbox's clunk as a gear goes in.
    static AudioClipPtr GenerateGearShift();

private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace engine
