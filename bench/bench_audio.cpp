// The audio thread's budget: one 1024-frame block (23 ms of sound) must mix far
// faster than it plays, with a busy street's worth of voices.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace {
void BM_MixBlock(benchmark::State& state) {
    engine::AudioMixer mixer;
    auto engineLoop = engine::AudioClip::GenerateEngineLoop();
    const auto voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        int ch = mixer.CreateChannel();
        mixer.SetLoop(ch, true);
        mixer.SetPitch(ch, 0.8f + 0.01f * i);
        mixer.Play(ch, engineLoop);
    }
    std::vector<float> block(1024 * engine::AudioClip::kChannels);
    for (auto _ : state) {
        mixer.Mix(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * voices);
}
BENCHMARK(BM_MixBlock)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
