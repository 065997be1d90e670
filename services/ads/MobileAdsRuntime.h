#pragma once
// The running ads SDK stand-in, shared by its public classes: the SDK's own
// thread, the answers waiting for their moment, the record of what was
// requested, and the overlay canvas its adverts are drawn on.
//
// Timing: see DelayedAnswers. Each frame the executor object runs what is due:
// first the SDK's own part on the main thread (its state, its drawing), then
// the app's callbacks on the SDK's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/ads/AdNetworkConfig.h"
#include "services/ads/AdRequest.h"
#include "services/ads/MediationConsent.h"
#include "services/ads/RequestConfiguration.h"
#include "services/appservices/DelayedAnswers.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace services::ads {

// One load the app asked for, as the ad network saw it.
struct AdLoadRecord {
    std::string format;  // "interstitial", "rewarded", "rewarded_interstitial", "banner"
    std::string adUnitId;
    double realTime = 0;  // seconds on the engine's real-time clock
    AdRequest request;
    MediationConsentState consent;
    RequestConfiguration configuration;
};

class MobileAdsRuntime {
public:
    static MobileAdsRuntime& Get();
    // Waits for the SDK's thread, drops every pending answer and record, and forgets the
    // state of the run (tests, and the end of the program).
    static void Reset();

    // `onMain` runs on the main thread once `delaySeconds` of real time have passed,
    // then `onWorker` on the SDK's thread. Call on the main thread.
    void Schedule(double delaySeconds, std::function<void()> onMain,
                  std::function<void()> onWorker = {});
    // Runs what is due at `now` (the executor's per-frame call).
    void Pump(double now);
    // The real-time clock as of the latest frame; safe on any thread.
    double Now() const { return now_.load(); }
    // Returns once the SDK's thread has run everything handed to it.
    void WaitIdle();
    bool OnWorkerThread() const;

    // The behaviour file, read again whenever it changed on disk.
    AdNetworkConfig Network();
    // The canvas pages and banners are drawn on; made (and the executor with it) on first use.
    engine::Transform* Overlay();
    // Makes sure the executor runs each frame.
    void EnsureExecutor();
    bool IsExecutor(const engine::Component* component) const;

    void Record(AdLoadRecord record);
    std::vector<AdLoadRecord> Records() const;

    void SetRequestConfiguration(RequestConfiguration configuration);
    RequestConfiguration GetRequestConfiguration() const;
    std::atomic<bool> pauseOnBackground{false};

    // Initialisation is done (real time `now`); each adapter is ready `readyMs` later, or never
    // (-1), by its short name.
    void MarkInitialised(double now, std::map<std::string, int> readyMs);
    bool Initialised() const;
    bool AdapterReady(const std::string& shortName) const;

private:
    MobileAdsRuntime();
    ~MobileAdsRuntime();

    std::atomic<double> now_{0};
    mutable std::mutex mutex_;
    std::vector<AdLoadRecord> records_;
    RequestConfiguration configuration_;
    DelayedAnswers answers_;
    engine::Ref<engine::GameObject> overlay_;
    engine::Ref<engine::Component> executor_;

    bool initialised_ = false;
    double initialisedAt_ = 0;
    std::map<std::string, int> adapterReadyMs_;

    std::string networkFile_;
    std::int64_t networkStamp_ = -1;
    AdNetworkConfig network_;
};

// The SDK's object that runs its answers on the main thread each frame.
class MobileAdsMainThreadExecutor : public engine::Component {
public:
    void Update() override;
};

}  // namespace services::ads
