#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

// SDL converts any WAV it reads (8/16/32-bit, float, any rate, mono to 7.1) to ours.
bool ConvertToMixerFormat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length,
                          std::vector<float>& out) {
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq,
                                                 AUDIO_F32SYS, AudioClip::kChannels,
                                                 AudioClip::kFrequency);
    if (!stream) return false;
    bool ok = SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(float)));
        ok = got >= 0;
        if (ok) out.resize(static_cast<std::size_t>(got) / sizeof(float) / AudioClip::kChannels *
                           AudioClip::kChannels);
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> stereoSamples)
    : name_(std::move(name)), samples_(std::move(stereoSamples)) {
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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
        Debug::LogError("AudioClip: " + name + " is not a readable WAV file (" + SDL_GetError() + ")");
        return nullptr;
    }
    std::vector<float> samples;
    bool ok = ConvertToMixerFormat(spec, data, length, samples);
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
    if (frequency == kFrequency) {
        stereo.reserve(samples.size() * 2);
        for (float s : samples) stereo.insert(stereo.end(), {s, s});
        return std::make_shared<AudioClip>(std::move(name), std::move(stereo));
    }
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
