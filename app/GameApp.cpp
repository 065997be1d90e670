/*
 * Builds one run of the game from the launch options, drives the frame loop and turns the outcome
 * into an exit status. Run sets up the data folder, settings store and services first, then the
 * world with its systems and scenes, then the optional drivers: tour, race test, shot and input
 * script. Those drivers advance before each world frame, so their input is there when the frame
 * runs. After the loop the world is told to quit, settings and reports are written, the services
 * stop and the timing summary is printed.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "app/AutoplayTour.h"
#include "app/ShowcaseShot.h"
#include "app/InputScript.h"
#include "app/InputScriptPlayer.h"
#include "app/QuitSignals.h"
#include "app/RaceTest.h"
#include "app/StateDump.h"
#include "content/cars/CarResources.h"
#include "content/scenes/Scenes.h"
#include "content/traffic/LoopWalls.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryPressureMonitor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputAdapter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/rewind/RigidbodyRewindBody.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SettingsAutoSave.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Config.h"
#include "game/menus/ImageSaver.h"
#include "game/promo/IAS_Manager.h"
#include "game/run/RunState.h"
#include "services/ads/MobileAds.h"
#include "services/appservices/AppServices.h"
#include "services/appservices/Messaging.h"
#include "services/appservices/PushMessageFile.h"
#include "services/consent/ConsentRuntime.h"
#include "services/native/AndroidSecureSettings.h"
#include "services/native/DisplayInfo.h"
#include "services/native/QuartoNativeLibrary.h"

namespace {
// The most memory the process held at once (Linux's VmHWM), in kB; 0 when unknown.
long PeakResidentKb() {
    // Where this file cannot be opened, the loop reads nothing and the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    // For "VmHWM:   204800 kB" atol starts after the six characters of the label, skips the blanks
    // and stops at the unit, giving 204800. Run prints that as 200 MB.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}
}  // namespace

// Members are destroyed from the last to the first, so the drivers and the input adapter go before
// the world whose systems they use, and the world goes before the store. Keep that order when
// adding fields.
struct GameApp::Impl {
    LaunchOptions options;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
    // These three point to systems added to the world and do not own them. render stays null in a
    // headless run without a screenshot.
    engine::RenderSystem* render = nullptr;
    engine::InputSystem* input = nullptr;
    engine::ui::EventSystem* ui = nullptr;
    std::unique_ptr<engine::SdlInputAdapter> sdlInput;
    std::unique_ptr<AutoplayTour> tour;
    std::unique_ptr<ShowcaseShot> shot;
    std::unique_ptr<InputScriptPlayer> script;
    std::unique_ptr<RaceTest> raceTest;

    bool addSystems();
};

// Adds the engine systems and connects window events to input and UI. It returns false in one
// case, when a picture is wanted but the renderer is not ready, and Run then ends with status 1.
bool GameApp::Impl::addSystems() {
    engine::World& w = *world;
    // Physics first: bodies and colliders join it when they are enabled.
    w.AddSystem<engine::PhysicsWorld>();
    engine::RegisterRigidbodyRewind();
    content::RegisterCarResources(w);
    input = &w.AddSystem<engine::InputSystem>(w);
    // The kernel's memory pressure becomes the world's low-memory event.
    w.AddSystem<engine::MemoryPressureMonitor>();
    w.AddSystem<engine::AudioSystem>(options.headless);
    engine::AudioClips::RegisterGeneratedSounds();
    // A headless run without a picture to take needs no GL at all.
    bool wantPicture = !options.headless || !options.screenshot.empty();
    if (wantPicture) {
        engine::WindowOptions wo;
        // A headless run that has to write a screenshot still comes here, and gets a renderer with
        // this flag set.
        wo.headless = options.headless;
        render = &w.AddSystem<engine::RenderSystem>(wo);
        if (!render->ready()) {
            engine::Debug::LogError("citydrive: no picture can be made: " + render->error());
            return false;
        }
        // The native library's screen facts come from the real window.
        services::DisplayInfo::SetProvider([r = render] {
            // The facts are read at each call, so they follow the window's present size. The safe
            // area is given as the whole window.
            services::DisplayFacts f;
            f.width = f.safeWidth = r->width();
            f.height = f.safeHeight = r->height();
            // The cast cuts off the fraction, so adding 0.5 rounds to the nearest whole number:
            // 159.6 becomes 160.1 and then 160.
            f.densityDpi = static_cast<int>(engine::Screen::dpi() + 0.5f);
            f.xdpi = f.ydpi = engine::Screen::dpi();
            return f;
        });
        sdlInput = std::make_unique<engine::SdlInputAdapter>(*input);
        // The listener captures the Impl and looks up sdlInput when an event comes, so the Impl
        // must stay in place while the window delivers events.
        render->window().AddEventListener([this](const SDL_Event& e) { sdlInput->Handle(e); });
    }
    ui = &w.AddSystem<engine::ui::EventSystem>();
    // The adapter exists just when there is a renderer, so a run without a picture skips both
    // listeners. They can be set no earlier, as they pass events on to ui.
    if (sdlInput) {
        // Mouse and fingers reach the on-screen buttons too.
        sdlInput->SetPointerListener(
            [this](engine::SdlInputAdapter::PointerPhase phase, engine::Vec2 p) {
                using Phase = engine::SdlInputAdapter::PointerPhase;
                if (phase == Phase::Down)
                    ui->PointerDown(p);
                else if (phase == Phase::Up)
                    ui->PointerUp(p);
                else
                    ui->PointerMove(p);
            });
        // Typing reaches the text field in focus (the lobby's name).
        sdlInput->SetTextListener(
            [this](engine::SdlInputAdapter::TextEdit edit, const std::string& text) {
                using Edit = engine::SdlInputAdapter::TextEdit;
                if (edit == Edit::Type)
                    ui->TextInput(text);
                else if (edit == Edit::Backspace)
                    ui->Backspace();
                else
                    ui->Submit();
            });
    }
    return true;
}

// Stores the options and starts nothing; all work begins in Run.
GameApp::GameApp(LaunchOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

// PlayerPrefs was given a bare pointer to the store that impl_ owns. This body runs before the
// members are destroyed, so the pointer is taken away while the store still exists.
GameApp::~GameApp() {
    engine::PlayerPrefs::Use(nullptr);
}

namespace {

// Saved values go to disk as the game goes (SettingsAutoSave), on an object that every
// scene load keeps.
void AddSettingsAutoSave() {
    engine::GameObject* saver = engine::GameObject::Create("SettingsAutoSave");
    saver->AddComponent<engine::SettingsAutoSave>();
    engine::DontDestroyOnLoad(saver);
}

// Saved values the command line sets, before anything of the game reads them.
void ApplyPrefSettings(const std::vector<PrefSetting>& settings) {
    for (const PrefSetting& s : settings) {
        // The type held by the variant picks the setter, and the visitor returns the text for the
        // log: an int 3 is stored with SetInt and logged as "int 3".
        std::string shown = std::visit(
            [&](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                // The choice is made at compile time, because each setter call has to compile just
                // for its own type. Whatever is neither int nor float is handled as a string, so a
                // new type in the variant needs its own branch.
                if constexpr (std::is_same_v<T, int>) {
                    engine::PlayerPrefs::SetInt(s.key, v);
                    return "int " + std::to_string(v);
                } else if constexpr (std::is_same_v<T, float>) {
                    engine::PlayerPrefs::SetFloat(s.key, v);
                    return "float " + std::to_string(v);
                } else {
                    engine::PlayerPrefs::SetString(s.key, v);
                    return "string \"" + v + "\"";
                }
            },
            s.value);
        engine::Debug::Log("prefs-set: " + s.key + " = " + shown);
    }
    // Written out at once, and skipped when the command line set nothing.
    if (!settings.empty()) engine::PlayerPrefs::Save();
}

// The text can contain words from the command line or a file, so it passes through PrintableText
// before it reaches the terminal.
void PrintError(const std::string& text) {
    std::fprintf(stderr, "citydrive: %s\n", engine::PrintableText(text).c_str());
}

}  // namespace

// Returns 2 when an option names something unusable (push file, scene, shot or input script) and 1
// when the set-up, an output file, the tour or the shot fails. Otherwise the result is 0 or the
// race test's own exit code.
int GameApp::Run() {
    LaunchOptions& o = impl_->options;
    engine::Debug::SetEcho(!o.quiet);
    // Installed before the rest of the set-up; the frame loop asks for a received signal before
    // each frame.
    QuitSignals::Install();
    auto folder = engine::DataFolder::Resolve(o.dataDir);
    if (!folder) return 1;
    std::string dataDir = folder->Root().string();
    // Before anything writes there: what interrupted writes of an earlier run left.
    folder->RemoveLeftoverTempFiles();
    engine::DataFolder::SetCurrent(folder->Root());
    engine::Application::setPersistentDataPath(dataDir);
    engine::Application::setHeadless(o.headless);
    // A new app run: every class-level field of the game at its start value.
    RunState::Reset();
    if (o.seed) engine::Random::InitState(*o.seed);
    // These are class-level fields too, so they are set after RunState::Reset, which puts such
    // fields back to their start values.
    if (!o.promoServer.empty()) {
        // Trailing slashes are cut one by one: "host//" becomes "host". A text of nothing but
        // slashes ends up empty, and the loop stops there.
        std::string server = o.promoServer;
        while (server.ends_with('/')) server.pop_back();
        promo::IAS_Manager::serverBaseAddress = server;
    }
    if (!o.promoCertificate.empty()) promo::IAS_Manager::serverCertificateFile = o.promoCertificate;

    impl_->store = std::make_unique<engine::SettingsStore>(dataDir);
    engine::PlayerPrefs::Use(impl_->store.get());
    // Must be asked before ApplyPrefSettings writes, or a new store with values from the command
    // line would no longer look empty.
    ImageSaver::MarkNewStore(impl_->store->IsEmpty());
    ApplyPrefSettings(o.prefsSet);
    services::AppServices::Start(dataDir);
    if (!o.pushFile.empty()) {
        std::string error;
        auto message = services::ReadPushMessageFile(o.pushFile, error);
        if (!message) {
            PrintError("--push " + error);
            // The services are already running at this point, so this early return has to stop
            // them itself.
            services::AppServices::Stop();
            return 2;
        }
        // The service holds it until the game listens, as a phone holds the message that
        // opened the app.
        services::Messaging::DeliverMessage(std::move(*message));
    }

    services::QuartoNativeLibrary::Register();
    services::AndroidSecureSettings::Register();
    impl_->world = std::make_unique<engine::World>();
    engine::World& world = *impl_->world;
    // Each headless frame advances the game by the same step however long it really takes: 600
    // frames are 10 seconds of game time.
    if (o.headless) world.setFixedFrameTime(1.0f / 60.0f);
    if (!impl_->addSystems()) return 1;
    scenes::RegisterScenes(world);
    // Possible only after RegisterScenes, which makes the names known. A negative number means
    // that no scene was asked for.
    if (o.scene >= 0 && world.NameOf(o.scene).empty()) {
        PrintError("--scene " + std::to_string(o.scene) +
                   ": there is no such scene (scenes are 0 to " +
                   std::to_string(world.sceneCountInBuildSettings() - 1) + ")");
        std::fputs(UsageText(), stderr);
        return 2;
    }

    // The tour, the shot and the script player take references to the input and UI systems, so
    // they are made after addSystems has set those pointers.
    if (o.autoplay) impl_->tour = std::make_unique<AutoplayTour>(world, *impl_->input, *impl_->ui);
    // With an input file the race test is told that the run starts from the menu, since the script
    // then plays its way there.
    if (o.raceTestLevel > 0)
        impl_->raceTest = std::make_unique<RaceTest>(world, o.raceTestLevel,
                                                     /*fromTheMenu=*/!o.inputFile.empty());
    // The name is checked against the known shots first, so a ShowcaseShot is built just for a
    // name in that list.
    if (!o.shot.empty()) {
        const auto& names = ShowcaseShot::Names();
        if (std::find(names.begin(), names.end(), o.shot) == names.end()) {
            PrintError("--shot " + engine::PrintableText(o.shot) + ": there is no such shot");
            return 2;
        }
        impl_->shot = std::make_unique<ShowcaseShot>(o.shot, world, *impl_->input, *impl_->ui);
    }
    if (!o.inputFile.empty()) {
        // Load reports what is wrong through this text and returns no events; a bad script ends
        // the run before its first frame.
        std::string error;
        auto events = InputScript::Load(o.inputFile, error);
        if (!events) {
            PrintError(error);
            return 2;
        }
        impl_->script =
            std::make_unique<InputScriptPlayer>(std::move(*events), *impl_->input, *impl_->ui);
    }
    // Added before the first scene is loaded, so saving is already in place when scene 0 starts.
    AddSettingsAutoSave();
    // The listener hears of each scene load but builds walls just where a "Ways" object exists.
    // The loop number is copied, because the lambda runs later.
    if (o.buildWallsLoop > 0)
        world.AddSceneLoadedListener([&world, loop = o.buildWallsLoop](const auto&) {
            if (engine::GameObject::Find("Ways")) traffic::BuildLoopWalls(world, loop);
        });
    // Each run begins with scene 0, even when another one was asked for; the change comes after
    // the first frame.
    world.LoadScene(0);
    using clock = std::chrono::steady_clock;
    double totalMs = 0, worstMs = 0;
    // A scene load's own frame is slow by design; what a player feels is the
    // worst frame after it.
    double worstAfterLoadMs = 0;
    int frames = 0;
    // The tour ends the run itself; the cap only stops one that hangs.
    // The race test ends when the level does; its cap is a long race's worth of frames.
    const int frameLimit = o.frames >= 0     ? o.frames
                           : o.autoplay      ? 60 * 600
                           : o.raceTestLevel ? 60 * 60 * 20
                                             : -1;
    // A frame count from the options wins over both caps, and 0 runs no frame at all. 60 * 600 =
    // 36000 frames are ten minutes at 60 frames a second, 60 * 60 * 20 = 72000 are twenty, and -1
    // means no limit.
    while (!world.quitRequested() && !QuitSignals::Received() &&
           (frameLimit < 0 || frames < frameLimit)) {
        if (impl_->script) impl_->script->Advance(engine::Time::unscaledTime());
        if (impl_->tour) {
            impl_->tour->Advance();
            // Leaves before the world runs, so the call that finishes the tour adds no frame to
            // the count or the timing.
            if (impl_->tour->finished()) break;
        }
        if (impl_->raceTest) {
            impl_->raceTest->Advance();
            if (impl_->raceTest->finished()) break;
        }
        if (impl_->shot) {
            impl_->shot->Advance();
            if (impl_->shot->finished()) break;
        }
        // Remembered so that the code after the frame can tell whether the active scene changed
        // during it.
        const int sceneBefore = world.activeScene().handle;
        // Just the world's frame is timed; the work of the drivers above is left out.
        auto t0 = clock::now();
        world.Frame();
        double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        // The frame that changes the scene clears the figure and is not counted in it. With frames
        // of 10, 400 (the load), 12 and 18 ms the worst is 400 and the worst after the load is 18.
        if (world.activeScene().handle != sceneBefore)
            worstAfterLoadMs = 0;
        else
            worstAfterLoadMs = std::max(worstAfterLoadMs, ms);
        ++frames;
        // Start somewhere else than the menu: once scene 0 has set the run up.
        if (frames == 1 && o.scene >= 0 && o.scene != 0) {
            Config::mapNumber = o.district;  // the district choice the menu would make
            world.LoadScene(o.scene);
        }
    }
    // The loop can end with the race still going. Reaching a frame count the user asked for is
    // reported differently from a quit, a signal or the built-in cap. This comes before exitCode
    // is read below.
    if (impl_->raceTest && !impl_->raceTest->finished()) {
        if (o.frames >= 0 && frames >= o.frames)
            impl_->raceTest->StopAtTheFrameLimit();
        else
            impl_->raceTest->Abandon();
    }
    if (auto signal = QuitSignals::Received())
        engine::Debug::Log(std::string("citydrive: ") + QuitSignals::Name(*signal) +
                           " received; quitting");

    int status = 0;
    // Taken before SendQuit, while the world is as the last frame left it. A failed write sets the
    // status but does not return, so the saving below still happens.
    if (!o.screenshot.empty() && impl_->render) {
        if (impl_->render->SaveScreenshot(o.screenshot))
            engine::Debug::Log("citydrive: screenshot written to " + o.screenshot);
        else
            status = 1;
    }
    world.SendQuit();
    // Comes after SendQuit, so values that are set while the game quits are saved too.
    engine::PlayerPrefs::Save();
    if (!o.stateOut.empty()) {
        // Captured after the quit and the save, so the dump shows the final state. It needs the
        // world and the store, which both live until the GameApp is destroyed.
        StateInputs in = CaptureStateInputs(world, impl_->store.get());
        in.car = CaptureDrivenCar();
        if (!WriteStateDump(o.stateOut, StateDumpJson(in))) status = 1;
    }
    // Everything the services were handed goes to disk before the process ends.
    services::ads::MobileAds::Reset();
    services::consent::ConsentRuntime::Reset();
    services::AppServices::Stop();

    const auto& scene = world.activeScene();
    // Without a single frame the mean is printed as 0 instead of dividing by zero.
    std::printf(
        "citydrive: scene %d (%s) after %d frames, mean %.2f ms, worst %.2f ms, worst after "
        "the scene load %.2f ms, peak memory %ld MB\n",
        scene.buildIndex, scene.name.c_str(), frames, frames ? totalMs / frames : 0.0, worstMs,
        worstAfterLoadMs, PeakResidentKb() / 1024);
    std::fflush(stdout);
    // An earlier failure, such as a screenshot that was not written, is not overwritten by the
    // race test's result.
    if (impl_->raceTest && status == 0) status = impl_->raceTest->exitCode();
    // A tour that was cut short by a quit or by the frame limit counts as failed, even though no
    // step reported a failure.
    if (impl_->tour && (impl_->tour->failed() || !impl_->tour->finished())) {
        if (!impl_->tour->finished()) std::printf("autoplay: tour FAILED: it did not finish\n");
        return 1;
    }
    // The same rule as for the tour: a shot that did not finish is a failure.
    if (impl_->shot && (impl_->shot->failed() || !impl_->shot->finished())) return 1;
    return status;
}
