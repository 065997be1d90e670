// Analytics on the main thread: 100,000 events with one parameter through the
// manager (normalised, handed to the SDK stand-in), and how long until all of
// them are committed to the event store by its writer thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/FirebaseManager.h"
#include "services/appservices/AppServices.h"

namespace {

constexpr int kEvents = 100000;

// Owns a throwaway folder and everything that works in it for one benchmark run; the destructor
// takes it all down again.
struct AnalyticsRun {
    AnalyticsRun() {
        char pattern[] = "/tmp/citydrive-bench-analytics-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern has to be a writable array.
        dir = mkdtemp(pattern);
        engine::Debug::SetEcho(false);
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setHeadless(true);
        store = std::make_unique<engine::SettingsStore>(dir);
        engine::PlayerPrefs::Use(store.get());
        services::AppServices::Start(dir);
        world = std::make_unique<engine::World>();
        world->setFixedFrameTime(0.02f);
        FirebaseManager::ResetClassState();
        engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
        // Each round lets the services finish, then runs a frame. The i > 3 test forces at least
        // four rounds (i = 0 to 3). After 20 rounds the loop ends without an error, so the user of
        // this struct has to check IsInitialised().
        for (int i = 0; i < 20 && !(FirebaseManager::IsInitialised() &&
                                    FirebaseManager::functionQueue.empty() && i > 3);
             ++i) {
            services::AppServices::WaitIdle();
            world->Frame();
        }
    }
    ~AnalyticsRun() {
        // The world goes first, while the services and the store its components may use still
        // exist. PlayerPrefs lets go of the store before the store is freed, and the folder is
        // deleted last.
        world.reset();
        services::AppServices::Stop();
        FirebaseManager::ResetClassState();
        engine::PlayerPrefs::Use(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
};

void BM_LogEvent100k(benchmark::State& state) {
    AnalyticsRun run;
    if (!FirebaseManager::IsInitialised()) {
        state.SkipWithError("the services did not start");
        return;
    }
    double storedMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kEvents; ++i)
            FirebaseAnalyticsManager::LogEvent(QuartoEventCategory::BUTTON_CLICK,
                                               "Click Play Car 3");
        // The benchmark's own time covers only the LogEvent calls. storedMs runs from the same
        // start through the wait as well, so it includes both.
        state.PauseTiming();
        // Waiting here also means the next iteration starts without a backlog from this one.
        services::AppServices::WaitIdle();
        storedMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.ResumeTiming();
    }
    // storedMs is a sum over the iterations, so it is divided to give the mean for one batch of
    // kEvents.
    state.counters["ms_until_stored"] =
        benchmark::Counter(storedMs / static_cast<double>(state.iterations()));
    state.counters["events"] = kEvents;
}
BENCHMARK(BM_LogEvent100k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
