/*
 * Turns WAV files, WAV bytes and mono samples into clips of interleaved float stereo at the
 * mixer's rate. LoadWav reads the file and hands its bytes to FromWavBytes, which has SDL decode
 * them. ConvertToMixerFormat then changes sample format and channels through an SDL stream and the
 * rate through Resample. Failures are logged and give a null clip.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kCh = AudioClip::kChannels;

// Linear interpolation; SDL's own resampler drops the last few hundredths of a
// second, which would cut the tail of short effects.
std::vector<float> Resample(const std::vector<float>& in, int fromRate) {
    std::int64_t inFrames = static_cast<std::int64_t>(in.size()) / kCh;
    if (fromRate == AudioClip::kFrequency || inFrames == 0) return in;
    // Input frames per output frame: 22050 Hz gives 0.5, so 100 frames become 200.
    double step = static_cast<double>(fromRate) / AudioClip::kFrequency;
    auto outFrames = static_cast<std::int64_t>(std::llround(inFrames / step));
    std::vector<float> out(static_cast<std::size_t>(outFrames) * kCh);
    for (std::int64_t i = 0; i < outFrames; ++i) {
        double pos = i * step;
        // Both neighbours are held to the last frame. In that example output frame 199 falls at
        // 99.5, where a and b are both 99, so the last sample is repeated instead of reading past
        // the end.
        auto a = std::min(static_cast<std::int64_t>(pos), inFrames - 1);
        auto b = std::min(a + 1, inFrames - 1);
        auto frac = static_cast<float>(pos - static_cast<double>(a));
        for (int c = 0; c < kCh; ++c)
            out[i * kCh + c] = in[a * kCh + c] + (in[b * kCh + c] - in[a * kCh + c]) * frac;
    }
    return out;
}

// SDL converts any WAV it reads (8/16/32-bit, float, mono to 7.1) to float stereo;
// the rate we change ourselves.
bool ConvertToMixerFormat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length,
                          std::vector<float>& out) {
    // The same rate goes in and out, so SDL's resampler stays out of it.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kCh, spec.freq);
    if (!stream) return false;
    // The flush marks the end of the input, so samples the stream still holds back become
    // available to read.
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        int got =
            SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(float)));
        ok = got >= 0;
        // The size is cut to what was really delivered, rounded down to whole stereo frames.
        if (ok)
            out.resize(static_cast<std::size_t>(got) / sizeof(float) / AudioClip::kChannels *
                       AudioClip::kChannels);
    }
    SDL_FreeAudioStream(stream);
    if (ok) out = Resample(out, spec.freq);
    return ok;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> stereoSamples)
    : name_(std::move(name)), samples_(std::move(stereoSamples)) {
    // Drops a trailing half frame: 5 floats become 4, so frames() and the samples always agree.
    samples_.resize(samples_.size() / kChannels * kChannels);
}

AudioClipPtr AudioClip::LoadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Debug::LogError("AudioClip: cannot open " + path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    return FromWavBytes(path, bytes);
}

AudioClipPtr AudioClip::FromWavBytes(std::string name, const std::vector<std::uint8_t>& bytes) {
    // SDL reads straight from this memory without copying it, so bytes has to stay alive until the
    // load is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw itself, whether or not the load succeeds.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
        Debug::LogError("AudioClip: " + name + " is not a readable WAV file (" + SDL_GetError() +
                        ")");
        return nullptr;
    }
    std::vector<float> samples;
    bool ok = ConvertToMixerFormat(spec, data, length, samples);
    // The samples are already copied out, so the buffer is released here for both outcomes.
    SDL_FreeWAV(data);
    if (!ok) {
        Debug::LogError("AudioClip: cannot convert " + name + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

AudioClipPtr AudioClip::FromMono(std::string name, const std::vector<float>& samples,
                                 int frequency) {
    std::vector<float> stereo;
    // Already at the mixer's rate: each sample is written twice, left and right, with no need for
    // SDL.
    if (frequency == kFrequency) {
        stereo.reserve(samples.size() * 2);
        for (float s : samples) stereo.insert(stereo.end(), {s, s});
        return std::make_shared<AudioClip>(std::move(name), std::move(stereo));
    }
    // Raw floats have no header, so the spec is filled in by hand with the three fields
    // ConvertToMixerFormat reads.
    SDL_AudioSpec spec{};
    spec.format = AUDIO_F32SYS;
    spec.channels = 1;
    spec.freq = frequency;
    if (!ConvertToMixerFormat(spec, reinterpret_cast<const Uint8*>(samples.data()),
                              static_cast<Uint32>(samples.size() * sizeof(float)), stereo)) {
        Debug::LogError("AudioClip: cannot resample " + name + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(stereo));
}

}  // namespace engine
