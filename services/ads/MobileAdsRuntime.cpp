/*
 * Runs the ads SDK's state and timing from one process-wide instance. Work enters through Schedule
 * and waits in answers_; each frame the executor component's Update calls Pump, which stores the
 * clock and runs what is due. One mutex guards the instance pointer and another the records,
 * configuration, initialisation state and cached network settings, while the clock is atomic. The
 * executor and the overlay are made on demand.
 */
#include "services/ads/MobileAdsRuntime.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace services::ads {
namespace {

// Above the game's screens and the native toasts: an advert covers the whole app.
constexpr int kOverlaySortingOrder = 900;

std::mutex g_instanceMutex;
MobileAdsRuntime* g_instance = nullptr;

}  // namespace

MobileAdsRuntime::MobileAdsRuntime() = default;

MobileAdsRuntime::~MobileAdsRuntime() = default;

MobileAdsRuntime& MobileAdsRuntime::Get() {
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) g_instance = new MobileAdsRuntime();
    return *g_instance;
}

void MobileAdsRuntime::Reset() {
    MobileAdsRuntime* old = nullptr;
    {
        // Detached under the lock but waited for outside it: a callback still running on the SDK's
        // thread may call Get, which needs this same mutex, and waiting while holding it would
        // deadlock.
        std::lock_guard lock(g_instanceMutex);
        std::swap(old, g_instance);
    }
    if (!old) return;
    old->answers_.WaitIdle();
    // The overlay and the executor belong to the world: they go with it, or now.
    if (engine::World::exists() && engine::MainThread::IsMainThread()) {
        if (engine::GameObject* overlay = old->overlay_.get()) engine::Destroy(overlay);
        if (engine::Component* executor = old->executor_.get())
            engine::Destroy(&executor->gameObject());
    }
    delete old;
}

void MobileAdsRuntime::Schedule(double delaySeconds, std::function<void()> onMain,
                                std::function<void()> onWorker) {
    // Without the executor no frame would call Pump, and the answer would stay queued.
    EnsureExecutor();
    answers_.Schedule(delaySeconds, std::move(onMain), std::move(onWorker));
}

void MobileAdsRuntime::Pump(double now) {
    // Stored first, so that answers run by this pump read this frame's time from Now.
    now_ = now;
    answers_.Pump(now);
}

void MobileAdsRuntime::WaitIdle() {
    answers_.WaitIdle();
}

bool MobileAdsRuntime::OnWorkerThread() const {
    return answers_.OnWorkerThread();
}

// Reloads the settings when the file's path or stamp differs from the last call's, and otherwise
// returns a copy of the cached ones. A missing file gives default settings.
AdNetworkConfig MobileAdsRuntime::Network() {
    std::string dir = engine::Application::persistentDataPath();
    std::filesystem::path file = std::filesystem::path(dir) / AdNetworkConfig::kFileName;
    std::error_code ec;
    std::int64_t stamp = -1;
    if (!dir.empty() && std::filesystem::exists(file, ec)) {
        auto time = std::filesystem::last_write_time(file, ec);
        stamp = ec ? -1 : time.time_since_epoch().count();
        // Mixing in the size lets an edit be noticed when the write time is unchanged but the
        // length is not.
        stamp ^= static_cast<std::int64_t>(std::filesystem::file_size(file, ec));
    }
    std::lock_guard lock(mutex_);
    if (file.string() != networkFile_ || stamp != networkStamp_) {
        networkFile_ = file.string();
        networkStamp_ = stamp;
        network_ = stamp == -1 ? AdNetworkConfig{} : AdNetworkConfig::Load(dir);
    }
    return network_;
}

void MobileAdsRuntime::EnsureExecutor() {
    // Objects are made on the main thread only; the SDK's own calls come from there.
    if (executor_ || !engine::World::exists() || !engine::MainThread::IsMainThread()) return;
    engine::GameObject* go = engine::GameObject::Create("MobileAdsMainThreadExecutor");
    engine::DontDestroyOnLoad(go);
    executor_ = go->AddComponent<MobileAdsMainThreadExecutor>();
}

// Null when there is no overlay yet and no world to make one in, so callers check the result.
engine::Transform* MobileAdsRuntime::Overlay() {
    EnsureExecutor();
    if (!overlay_) {
        if (!engine::World::exists()) return nullptr;
        engine::GameObject* go = engine::GameObject::Create("MobileAdsOverlay");
        go->AddComponent<engine::ui::Canvas>()->sortingOrder = kOverlaySortingOrder;
        go->AddComponent<engine::ui::RectTransform>()->Stretch();
        engine::DontDestroyOnLoad(go);
        overlay_ = go;
    }
    return &overlay_->transform();
}

void MobileAdsRuntime::Record(AdLoadRecord record) {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
}

std::vector<AdLoadRecord> MobileAdsRuntime::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void MobileAdsRuntime::SetRequestConfiguration(RequestConfiguration configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = std::move(configuration);
}

RequestConfiguration MobileAdsRuntime::GetRequestConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

// The three values change under one lock, so AdapterReady cannot pair the new flag with an old
// start time.
void MobileAdsRuntime::MarkInitialised(double now, std::map<std::string, int> readyMs) {
    std::lock_guard lock(mutex_);
    initialised_ = true;
    initialisedAt_ = now;
    adapterReadyMs_ = std::move(readyMs);
}

bool MobileAdsRuntime::Initialised() const {
    std::lock_guard lock(mutex_);
    return initialised_;
}

bool MobileAdsRuntime::AdapterReady(const std::string& shortName) const {
    double now = Now();
    std::lock_guard lock(mutex_);
    if (!initialised_) return false;
    auto it = adapterReadyMs_.find(shortName);
    // A name not in the map counts as 0, ready as soon as the SDK is; a negative delay is never
    // ready. The 1e-6 allows for rounding: with a start at 10.0 and a delay of 800, the adapter is
    // ready at 10.8 even if the product comes out a hair under 800.
    int ms = it == adapterReadyMs_.end() ? 0 : it->second;
    return ms >= 0 && (now - initialisedAt_) * 1000.0 >= ms - 1e-6;
}

bool MobileAdsRuntime::IsExecutor(const engine::Component* component) const {
    // A new runtime starts with no executor, so a component left from before a Reset does not
    // match.
    return executor_.get() == component;
}

void MobileAdsMainThreadExecutor::Update() {
    MobileAdsRuntime& sdk = MobileAdsRuntime::Get();
    // One executor runs the SDK's answers; one left from an earlier SDK only waits to go.
    if (sdk.IsExecutor(this)) sdk.Pump(engine::Time::realtimeSinceStartupAsDouble());
}

}  // namespace services::ads
