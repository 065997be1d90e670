// The cross-promotion catalogue on arrival: a 1,000-entry answer parsed, merged with the
// cached catalogue and saved to the settings store. Goal: at most 20 ms.
//   build/bench/bench_promo_catalogue            (Release build)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "game/promo/IAS_Manager.h"
#include "game/promo/JsonFileData.h"

namespace {

constexpr int kEntries = 1000;

// Builds the answer as JSON text. Slot ids alternate between 1 and 2 and move on a letter every
// two entries: 1a, 2a, 1b and so on up to 2Z at i = 103, after which 1a comes round again. The
// adid stays unique, and every third entry has an animated image.
std::string CatalogueText() {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string json = "{\"slots\":[";
    for (int i = 0; i < kEntries; ++i) {
        std::string slotid = std::to_string(1 + i % 2) + letters[(i / 2) % letters.size()];
        std::string game = "com.quarto.game" + std::to_string(i);
        json +=
            (i ? "," : "") + std::string("{\"slotid\":\"") + slotid +
            "\",\"adid\":" + std::to_string(1000 + i) +
            ",\"updatetime\":" + std::to_string(1700000000000LL + i) +
            ",\"active\":true,\"adurl\":\"https://play.google.com/store/apps/details?id=" + game +
            "&hl=en\",\"imgurl\":\"http://cdn.example/uploads/adverts/" + game +
            ".png\",\"animated_imgurl\":\"" +
            (i % 3 ? "" : "https://cdn.example/uploads/adverts/" + game + "_a.png") + "\"}";
    }
    return json + "]}";
}

void BM_CatalogueParseMergeSave(benchmark::State& state) {
    // A named, non-const string, since mkdtemp writes the folder's final name into it.
    std::string pattern = (std::filesystem::temp_directory_path() / "citydrive-bench-XXXXXX");
    std::filesystem::path folder = ::mkdtemp(pattern.data());
    {
        engine::SettingsStore store(folder.string());
        engine::PlayerPrefs::Use(&store);
        engine::World world;
        auto* manager = engine::GameObject::Create("IAS")->AddComponent<promo::IAS_Manager>();
        // These two match entries 7 and 99 of the generated catalogue.
        manager->installedApps = {"com.quarto.game7", "com.quarto.game99"};
        const std::string text = CatalogueText();
        for (auto _ : state) {
            // Copied inside the loop, so the copy is part of the measured time.
            promo::AdJsonFileData previous = manager->advertData;  // the cached catalogue
            promo::CatalogueParse parsed = promo::ParseCatalogue(text);
            bool firstLaunch = false;
            // The merge runs only if the parse succeeded.
            if (parsed.status != promo::CatalogueParse::Status::Ok ||
                !manager->MergeIASData(parsed.data, previous, firstLaunch)) {
                state.SkipWithError("the catalogue did not merge");
                // Leaves by break, not return, so that PlayerPrefs is still detached from the
                // local store and the folder removed.
                break;
            }
            manager->SaveIASData(true);
        }
        state.counters["entries"] = kEntries;
        engine::PlayerPrefs::Use(nullptr);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CatalogueParseMergeSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
