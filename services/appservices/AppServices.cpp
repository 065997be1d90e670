/*
 * Owns the single running SDK object and routes items from the facades into its event store. Start
 * builds the object and then publishes its pointer; Stop drains the worker, withdraws the pointer
 * and destroys the object. Record checks the running state and the matching switch before Keep
 * stamps the time and appends.
 */
#include "services/appservices/AppServices.h"

#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"

namespace services {
namespace {

// Owned here; running_ is the lock-free way everyone else reaches it.
std::unique_ptr<AppServices> g_owned;

}  // namespace

std::atomic<AppServices*> AppServices::running_{nullptr};

// config_ and store_ are built from dataDir_, which must therefore stay declared before them.
AppServices::AppServices(std::string dataDir)
    : dataDir_(std::move(dataDir)),
      config_(ServicesConfig::Load(dataDir_)),
      store_(std::make_unique<EventStore>(std::filesystem::path(dataDir_) / EventStore::kFileName)),
      worker_(std::make_unique<TaskWorker>()) {}

AppServices::~AppServices() {
    worker_.reset();
    store_.reset();
}

void AppServices::Start(const std::string& dataDir) {
    Stop();
    g_owned = std::make_unique<AppServices>(dataDir);
    // Published only once fully built: the release store pairs with the acquire in Running(), so a
    // thread that sees the pointer also sees the finished object.
    running_.store(g_owned.get(), std::memory_order_release);
}

void AppServices::Stop() {
    if (!g_owned) return;
    // The answers still queued run while the SDK is reachable, so what they record is kept.
    g_owned->worker().WaitIdle();
    running_.store(nullptr, std::memory_order_release);
    g_owned.reset();  // the worker stops, then the store commits what is pending
}

bool AppServices::WaitIdle() {
    AppServices* services = Running();
    if (!services) return true;
    // Worker first, because its tasks may record; Flush then covers those records too. The result
    // is false when the store's latest batch failed.
    services->worker().WaitIdle();
    return services->store().Flush();
}

std::int64_t AppServices::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Collection::Always matches neither test below, so such items depend only on the SDK running.
void AppServices::Record(Collection collection, const char* kind, std::string name,
                         std::vector<EventParameter> parameters) {
    AppServices* services = Running();
    if (!services) return;
    if (collection == Collection::Analytics &&
        !services->analyticsEnabled.load(std::memory_order_relaxed))
        return;
    if (collection == Collection::Crashlytics &&
        !services->crashlyticsEnabled.load(std::memory_order_relaxed))
        return;
    services->Keep(kind, std::move(name), std::move(parameters));
}

void AppServices::Keep(const char* kind, std::string name, std::vector<EventParameter> parameters) {
    // Logged before the append, which moves name and parameters away. The kind is kept as a bare
    // pointer until the writer thread uses it, so it must be a literal.
    if (logLevel.load(std::memory_order_relaxed) == ServiceLogLevel::Verbose)
        engine::Debug::Log(std::string("App services: ") + kind + " " + name + " " +
                           EventStore::ParametersText(parameters));
    store_->Append({NowMs(), kind, std::move(name), std::move(parameters)});
}

}  // namespace services
