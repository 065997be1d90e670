/*
 * Checks how sound clips are loaded, generated and looked up. A WAV is built byte by byte in
 * memory, written to a temporary folder and loaded through AudioClip, whole or damaged; a failed
 * load must give null and one logged error. The generated sounds are tested through the static
 * AudioClips registry, which that test clears before and after, and the car loops are compared
 * sample by sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using engine::AudioClip;
using engine::AudioClips;

namespace {

// Low byte first, as WAV stores its numbers: 0x1234 goes in as 34 12.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

// A 16-bit mono PCM WAV of `samples` samples at `rate`.
std::vector<std::uint8_t> Wav(int rate, int samples) {
    std::vector<std::uint8_t> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of
    // the data header make 36, plus 2 a sample.
    Put32(b, 36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    tag("data");
    Put32(b, samples * 2);
    // The cast keeps the two's complement bits, so -8000 is stored as 57536.
    for (int i = 0; i < samples; ++i) Put16(b, static_cast<std::uint16_t>(i % 2 ? 8000 : -8000));
    return b;
}

std::string WriteFile(const testing_support::TempDir& dir, const char* name,
                      const std::vector<std::uint8_t>& bytes) {
    std::string path = dir.path() + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace

TEST(AudioClip, WavIsConvertedToTheMixerRate) {
    testing_support::TempDir dir;
    // 11025 samples at 22050 a second last 0.5 s, and must still do so after the change of rate.
    auto clip = AudioClip::LoadWav(WriteFile(dir, "half.wav", Wav(22050, 11025)));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
}

TEST(AudioClip, BrokenOrMissingWavIsALoggedNullptr) {
    testing_support::TempDir dir;
    auto cut = Wav(44100, 100);
    // 20 bytes end just after the fmt chunk's tag and size, before its first format field.
    cut.resize(20);
    engine::LogCapture log;
    EXPECT_FALSE(AudioClip::LoadWav(WriteFile(dir, "cut.wav", cut)));
    EXPECT_FALSE(AudioClip::LoadWav(WriteFile(dir, "text.wav", {'h', 'e', 'l', 'l', 'o'})));
    EXPECT_FALSE(AudioClip::LoadWav(dir.path() + "/missing.wav"));
    EXPECT_EQ(log.lines().size(), 3u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Error);
}

TEST(AudioClips, GeneratedSoundsAreRegisteredByName) {
    AudioClips::Clear();
    AudioClips::RegisterGeneratedSounds();
    for (const char* name : {"click", "engine", "horn", "splash", "jingle", "deny", "song", "ost1", "ost2",
                             "ost3", "engineIdle", "engineMid", "engineHigh", "tyreSkid",
                             "crashLight", "crashHeavy", "gearShift"}) {
        SCOPED_TRACE(name);
        auto clip = AudioClips::Load(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.01f);
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, 1.f);
        EXPECT_GT(peak, 0.05f);  // audible
    }
    EXPECT_FLOAT_EQ(AudioClips::Load("engine")->length(), 1.f);
    AudioClips::Clear();
}

// A loop that jumps where it wraps clicks once a turn: the step from its last
// sample to its first is like the ordinary steps inside it.
TEST(AudioClips, CarLoopsJoinThemselvesWithoutAClick) {
    for (engine::AudioClipPtr clip :
         {AudioClip::GenerateEngineLayer(0), AudioClip::GenerateEngineLayer(1),
          AudioClip::GenerateEngineLayer(2), AudioClip::GenerateTyreSkid()}) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();  // stereo: the left side of each frame
        std::vector<float> steps;
        for (std::size_t i = 2; i < s.size(); i += 2) steps.push_back(std::abs(s[i] - s[i - 2]));
        std::sort(steps.begin(), steps.end());
        // The 90th percentile of the sorted steps, so a few unusually large ones inside the loop
        // cannot loosen the limit.
        float usual = steps[steps.size() * 9 / 10];
        EXPECT_GT(usual, 0.0f);
        // s.size() - 2 is the left sample of the last frame, which plays right before s[0] when
        // the loop wraps.
        EXPECT_LE(std::abs(s[0] - s[s.size() - 2]), 2 * usual);
    }
}

TEST(AudioClips, UnknownNameIsALoggedNullptr) {
    engine::LogCapture log;
    EXPECT_FALSE(AudioClips::Load("ost4"));
    EXPECT_TRUE(log.contains("AudioClips: no clip named \"ost4\""));
}
