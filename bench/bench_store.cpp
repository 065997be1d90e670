// The settings store: reads must be nearly free (game code reads keys every
// frame), and a Save after each write must stay cheap enough for menus.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "citydrive-bench-XXXXXX");
        path_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    std::string String() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("car" + std::to_string(i) + "save");
    return keys;
}

void BM_StoreReadInt(benchmark::State& state) {
    BenchFolder folder;
    engine::SettingsStore store(folder.String());
    auto keys = MakeKeys(200);
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[next]));
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreReadInt);

void BM_PlayerPrefsReadLiteralKey(benchmark::State& state) {
    BenchFolder folder;
    engine::SettingsStore store(folder.String());
    store.SetInt("coins", 5);
    engine::PlayerPrefs::Use(&store);
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("coins"));
    engine::PlayerPrefs::Use(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerPrefsReadLiteralKey);

// 10,000 writes, each followed by a Save: the figure is the time of all of them.
void BM_Store10000WritesEachSaved(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<BenchFolder>();
        auto store = std::make_unique<engine::SettingsStore>(folder->String());
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) {
            store->SetInt("coins", i);
            store->Save();
        }
        state.PauseTiming();
        store.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Store10000WritesEachSaved)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
