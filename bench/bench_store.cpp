// The settings store: reads must be nearly free (game code reads keys every
// frame), a Save after each write must stay cheap enough for menus, and saving
// as the game goes (SettingsAutoSave, once a frame) costs a frame without
// changes nothing and a frame at most one flush.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsAutoSave.h"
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

// The saver as the program has it, in a world, with a clock the benchmark moves: one
// LateUpdate is what a frame pays for saving as it goes.
struct AutoSaveRun {
    AutoSaveRun() {
        store = std::make_unique<engine::SettingsStore>(folder.String());
        engine::PlayerPrefs::Use(store.get());
        for (const auto& key : MakeKeys(200)) store->SetInt(key, 1);  // a played-in store
        store->Save();
        world = std::make_unique<engine::World>();
        saver = engine::GameObject::Create("SettingsAutoSave")
                    ->AddComponent<engine::SettingsAutoSave>(
                        [this](engine::SettingsAutoSave& s) { s.clock = [this] { return now; }; });
    }
    ~AutoSaveRun() {
        world.reset();
        engine::PlayerPrefs::Use(nullptr);
    }
    BenchFolder folder;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
    engine::SettingsAutoSave* saver = nullptr;
    double now = 0;
};

void BM_AutoSaveFrameWithoutChanges(benchmark::State& state) {
    AutoSaveRun run;
    for (auto _ : state) {
        run.now += 1.0 / 60;
        run.saver->LateUpdate();
    }
    state.counters["unsaved_after"] = run.store->HasUnsavedChanges();
}
BENCHMARK(BM_AutoSaveFrameWithoutChanges);

// A value changes in every frame of 60 fps play (the worst case: coins while
// drifting): the mean is the frame's share of one flush a second; the worst frame
// pays exactly one flush, never more.
void BM_AutoSaveFrameChangingEveryFrame(benchmark::State& state) {
    AutoSaveRun run;
    double worstUs = 0;
    std::int64_t frames = 0, saves = 0, slowFrames = 0;
    int coins = 0;
    for (auto _ : state) {
        run.now += 1.0 / 60;
        auto start = std::chrono::steady_clock::now();
        run.store->SetInt("coins", ++coins);
        run.saver->LateUpdate();
        double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        worstUs = std::max(worstUs, us);
        slowFrames += us > 1000;
        ++frames;
        saves += !run.store->HasUnsavedChanges();
    }
    state.counters["worst_frame_us"] = worstUs;
    // Frames over 1 ms: the write-ahead log's checkpoint (one in about 1000 saves) or
    // the scheduler, not the save itself.
    state.counters["frames_over_1ms"] = static_cast<double>(slowFrames);
    state.counters["saves_per_60_frames"] = 60.0 * static_cast<double>(saves) / frames;
}
BENCHMARK(BM_AutoSaveFrameChangingEveryFrame);

// One flush of one changed value in a played-in store: what the worst frame pays.
void BM_OneFlush(benchmark::State& state) {
    AutoSaveRun run;
    int coins = 0;
    for (auto _ : state) {
        run.store->SetInt("coins", ++coins);
        run.store->Save();
    }
}
BENCHMARK(BM_OneFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
