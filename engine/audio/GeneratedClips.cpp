// The game's built-in sounds, synthesised so a build needs no audio assets.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717959f;
constexpr float kRate = static_cast<float>(AudioClip::kFrequency);

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.f);
}

float Sine(float hz, float t) {
    return std::sin(kTwoPi * hz * t);
}

// Soft start and end so notes do not click.
float Envelope(float t, float length, float attack, float release) {
    float a = attack > 0 ? std::min(1.f, t / attack) : 1.f;
    float r = release > 0 ? std::min(1.f, (length - t) / release) : 1.f;
    return std::max(0.f, std::min(a, r));
}

void AddNote(std::vector<float>& out, float start, float length, float hz, float gain) {
    auto first = static_cast<std::size_t>(start * kRate);
    auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float tone = Sine(hz, t) + 0.3f * Sine(2 * hz, t);
        out[first + i] += gain * Envelope(t, length, 0.01f, 0.05f) * tone;
    }
}

float MidiToHz(int note) {
    return 440.f * std::pow(2.f, (note - 69) / 12.f);
}

// Deterministic noise, the same on every run.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.f - 1.f;
    }
};

}  // namespace

AudioClipPtr AudioClip::GenerateClick() {
    auto s = Silence(0.03f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] = 0.6f * std::exp(-t * 150.f) * Sine(2000.f, t);
    }
    return FromMono("click", s);
}

AudioClipPtr AudioClip::GenerateEngineLoop() {
    // One second, every partial a whole number of hertz: the loop point is seamless.
    auto s = Silence(1.f);
    const float partials[][2] = {{40, 0.5f}, {80, 0.3f}, {120, 0.2f}, {160, 0.12f}, {243, 0.05f}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float rumble = 0.8f + 0.2f * Sine(8.f, t);
        for (auto [hz, gain] : partials) s[i] += rumble * gain * Sine(hz, t);
        s[i] *= 0.6f;
    }
    return FromMono("engine", s);
}

AudioClipPtr AudioClip::GenerateHorn() {
    const float length = 0.6f;
    auto s = Silence(length);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float chord = 0.f;
        for (float hz : {392.f, 494.f})  // two reeds a third apart, like a car horn
            for (int h = 1; h <= 5; h += 2) chord += Sine(hz * h, t) / h;
        s[i] = 0.25f * Envelope(t, length, 0.02f, 0.08f) * chord;
    }
    return FromMono("horn", s);
}

AudioClipPtr AudioClip::GenerateSplash() {
    auto s = Silence(0.8f);
    Noise noise;
    float low = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        low += 0.15f * (noise.next() - low);  // darker noise: water, not hiss
        s[i] = 0.9f * Envelope(t, 0.8f, 0.005f, 0.f) * std::exp(-t * 5.f) * low * 3.f;
        s[i] = std::clamp(s[i], -1.f, 1.f);
    }
    return FromMono("splash", s);
}

AudioClipPtr AudioClip::GenerateJingle() {
    auto s = Silence(0.9f);
    const int notes[] = {72, 76, 79, 84};  // C E G C: a small fanfare
    for (int i = 0; i < 4; ++i)
        AddNote(s, 0.15f * i, i == 3 ? 0.45f : 0.15f, MidiToHz(notes[i]), 0.3f);
    return FromMono("jingle", s);
}

namespace {

// Bars of eight beats, each on one chord root; the melody walks over the chord.
void AddBars(std::vector<float>& s, float from, float beat, const int* roots, int bars,
             const int* steps, int shift, int octave) {
    for (int bar = 0; bar < bars; ++bar) {
        int root = roots[bar];
        float barStart = from + bar * beat * 8;
        AddNote(s, barStart, beat * 8, MidiToHz(root - 12), 0.25f);
        for (int n = 0; n < 8; ++n)
            AddNote(s, barStart + n * beat, beat,
                    MidiToHz(root + 12 * octave + steps[(n + shift) % 8]), 0.12f);
    }
}

}  // namespace

AudioClipPtr AudioClip::GenerateMusicTrack(int variant) {
    variant = std::clamp(variant, 1, 3);
    const float beat = variant == 2 ? 0.25f : 0.3f;
    const int roots[3][4] = {{48, 53, 55, 48}, {45, 41, 48, 43}, {50, 55, 57, 50}};
    const int steps[8] = {0, 4, 7, 12, 7, 4, 7, 4};
    const int answer[8] = {12, 7, 4, 7, 0, 4, 7, 12};
    const float verse = beat * 32;
    // Verse, answer and a held last chord that dies away: a track with an end.
    auto s = Silence(verse * 2 + beat * 10);
    const int* r = roots[variant - 1];
    AddBars(s, 0, beat, r, 4, steps, variant, 1);
    AddBars(s, verse, beat, r, 4, answer, variant, 1);
    float end = verse * 2;
    for (int step : {0, 4, 7, 12}) AddNote(s, end, beat * 8, MidiToHz(r[0] + step), 0.12f);
    AddNote(s, end, beat * 8, MidiToHz(r[0] - 12), 0.25f);
    for (float& v : s) v = std::clamp(v, -1.f, 1.f);
    return FromMono("ost" + std::to_string(variant), s);
}

AudioClipPtr AudioClip::GenerateDeny() {
    // Two low buzzes, falling: "no".
    auto s = Silence(0.36f);
    for (int n = 0; n < 2; ++n) {
        float start = 0.18f * n, hz = n == 0 ? 220.f : 174.6f;
        auto first = static_cast<std::size_t>(start * kRate);
        auto count = static_cast<std::size_t>(0.16f * kRate);
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float buzz = Sine(hz, t) + 0.5f * Sine(2 * hz, t) + 0.33f * Sine(3 * hz, t);
            s[first + i] += 0.22f * Envelope(t, 0.16f, 0.005f, 0.03f) * buzz;
        }
    }
    return FromMono("deny", s);
}

AudioClipPtr AudioClip::GenerateStreetSong() {
    // A barrel-organ phrase: two bars up and down, then a short rest in the clip.
    const float beat = 0.22f;
    const int notes[] = {67, 72, 76, 79, 76, 72, 74, 71, 67, 71, 74, 77, 74, 71, 72, 72};
    auto s = Silence(beat * 18);
    for (int i = 0; i < 16; ++i) {
        AddNote(s, i * beat, i == 15 ? beat * 2 : beat, MidiToHz(notes[i]), 0.18f);
        if (i % 4 == 0) AddNote(s, i * beat, beat * 4, MidiToHz(notes[i] - 24), 0.16f);
    }
    for (float& v : s) v = std::clamp(v, -1.f, 1.f);
    return FromMono("song", s);
}

}  // namespace engine

namespace engine {
namespace {

// A one-pole low-pass over white noise: `smooth` near 1 is darker.
struct FilteredNoise {
    Noise noise;
    float low = 0;
    float next(float smooth) {
        low += (1 - smooth) * (noise.next() - low);
        return low;
    }
};

}  // namespace

AudioClipPtr AudioClip::GenerateEngineLayer(int layer) {
    layer = std::clamp(layer, 0, 2);
    // 0.6 s holds a whole number of crank turns at every layer's revolutions,
    // so the loop joins itself; the noise in it is too bright to be heard jumping.
    const float length = 0.6f;
    const float crank = kEngineLayerRpm[layer] / 60.f;  // turns a second
    // Orders of the crank: a four-cylinder fires twice a turn, so the even
    // orders carry the note; the odd ones make it rough, more so at idle.
    struct Order {
        int order;
        float gain[3];
    };
    const Order orders[] = {{1, {0.35f, 0.12f, 0.05f}}, {2, {1.0f, 1.0f, 0.8f}},
                            {3, {0.25f, 0.15f, 0.1f}},  {4, {0.55f, 0.6f, 0.7f}},
                            {6, {0.2f, 0.35f, 0.5f}},   {8, {0.08f, 0.2f, 0.35f}},
                            {10, {0.02f, 0.08f, 0.2f}}, {12, {0.0f, 0.04f, 0.12f}}};
    const float noiseGain[3] = {0.15f, 0.25f, 0.35f};
    auto s = Silence(length);
    FilteredNoise hiss;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (const Order& o : orders)
            v += o.gain[layer] * Sine(crank * o.order, t + 0.013f * o.order);
        // Combustion noise, pulsing with the firing.
        float pulse = 0.5f + 0.5f * Sine(crank * 2, t);
        v += noiseGain[layer] * pulse * hiss.next(0.6f) * 3;
        s[i] = std::tanh(0.55f * v) * 0.7f;
    }
    const char* names[] = {"engineIdle", "engineMid", "engineHigh"};
    return FromMono(names[layer], s);
}

AudioClipPtr AudioClip::GenerateTyreSkid() {
    // Whole periods of every tone in one second: the loop joins itself.
    const float length = 1.0f;
    auto s = Silence(length);
    FilteredNoise rubber;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // A squeal that wavers around 900 Hz over the roar of the tread.
        float squeal = Sine(900.f + 40.f * Sine(6.f, t), t) + 0.4f * Sine(1810.f, t);
        float roar = rubber.next(0.35f);
        s[i] = std::clamp(0.22f * squeal * (0.8f + 0.2f * Sine(11.f, t)) + 0.5f * roar, -1.f, 1.f);
    }
    return FromMono("tyreSkid", s);
}

AudioClipPtr AudioClip::GenerateCrash(bool heavy) {
    const float length = heavy ? 0.9f : 0.35f;
    auto s = Silence(length);
    FilteredNoise crunch;
    // Ringing panels: partials that are no harmonics of each other.
    const float ring[] = {430.f, 1130.f, 2270.f, 3390.f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float thump = Sine(heavy ? 62.f : 95.f, t) * std::exp(-t * (heavy ? 9.f : 18.f));
        float noise = crunch.next(heavy ? 0.2f : 0.45f) * std::exp(-t * (heavy ? 6.f : 22.f));
        float metal = 0;
        if (heavy)
            for (float hz : ring) metal += Sine(hz, t) * std::exp(-t * (4.f + hz / 600.f)) * 0.15f;
        float v = 0.9f * thump + 1.6f * noise + metal;
        s[i] = std::clamp(Envelope(t, length, 0.002f, 0.05f) * v, -1.f, 1.f);
    }
    return FromMono(heavy ? "crashHeavy" : "crashLight", s);
}

AudioClipPtr AudioClip::GenerateGearShift() {
    const float length = 0.14f;
    auto s = Silence(length);
    FilteredNoise rattle;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // A click of the lever, then the clunk of the gear going in.
        float click = Sine(2600.f, t) * std::exp(-t * 300.f);
        float inGear = t > 0.04f ? Sine(140.f, t - 0.04f) * std::exp(-(t - 0.04f) * 45.f) : 0.f;
        float grit = rattle.next(0.5f) * std::exp(-t * 60.f);
        s[i] = std::clamp(0.35f * click + 0.6f * inGear + 0.4f * grit, -1.f, 1.f);
    }
    return FromMono("gearShift", s);
}

}  // namespace engine
