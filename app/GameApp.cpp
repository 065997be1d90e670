#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsStore.h"
#include "services/appservices/AppServices.h"
#include "services/native/QuartoNativeLibrary.h"

struct GameApp::Impl {
    Options options;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
};

GameApp::GameApp(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

GameApp::~GameApp() {
    engine::PlayerPrefs::Use(nullptr);
}

int GameApp::Run() {
    Options& o = impl_->options;
    engine::Debug::SetEcho(!o.quiet);
    auto folder = engine::DataFolder::Resolve(o.dataDir);
    if (!folder) return 1;
    std::string dataDir = folder->Root().string();
    engine::DataFolder::SetCurrent(folder->Root());
    engine::Application::setPersistentDataPath(dataDir);
    engine::Application::setHeadless(o.headless);
    if (o.seed) engine::Random::InitState(*o.seed);

    impl_->store = std::make_unique<engine::SettingsStore>(dataDir);
    engine::PlayerPrefs::Use(impl_->store.get());

    services::QuartoNativeLibrary::Register();
    impl_->world = std::make_unique<engine::World>();
    engine::World& world = *impl_->world;
    if (o.headless) world.setFixedFrameTime(1.0f / 60.0f);
    scenes::RegisterScenes(world);

    world.LoadScene(0);
    using clock = std::chrono::steady_clock;
    double totalMs = 0, worstMs = 0;
    int frames = 0;
    while (!world.quitRequested() && (o.frames < 0 || frames < o.frames)) {
        auto t0 = clock::now();
        world.Frame();
        double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        ++frames;
        // Start somewhere else than the menu: once scene 0 has set the run up.
        if (frames == 1 && o.scene >= 0 && o.scene != 0) world.LoadScene(o.scene);
    }
    world.SendQuit();
    engine::PlayerPrefs::Save();
    // Everything the services were handed goes to disk before the process ends.
    services::AppServices::Shutdown();

    const auto& scene = world.activeScene();
    std::printf("citydrive: scene %d (%s) after %d frames, mean %.2f ms, worst %.2f ms\n",
                scene.buildIndex, scene.name.c_str(), frames, frames ? totalMs / frames : 0.0,
                worstMs);
    std::fflush(stdout);
    return 0;
}
