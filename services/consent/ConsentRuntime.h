#pragma once
// The running consent SDK stand-in, shared by its public classes: what it
// read from services.json, the answer stored on the device, the consent and
// privacy-options state of this run, its answers waiting for their moment
// (DelayedAnswers: the SDK part on the main thread, the app's callback on the
// SDK's thread) and the overlay canvas its form is drawn on. Every change of
// the consent state is also handed to the ads SDK, which reads it for the
// signals of its requests, as the two SDKs share it on a device.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/appservices/DelayedAnswers.h"
#include "services/config/ServicesConfig.h"
#include "services/consent/ConsentTypes.h"
#include "services/consent/StoredConsent.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace services::consent {

class ConsentFormPage;

class ConsentRuntime {
public:
    static ConsentRuntime& Get();
    // Waits for the SDK's thread, drops every pending answer and forgets the run; the next
    // Get reads services.json and the stored answer of the current data folder again.
    static void Reset();

    void Schedule(double delaySeconds, std::function<void()> onMain,
                  std::function<void()> onWorker = {});
    void Pump(double now);
    void WaitIdle();
    bool OnWorkerThread() const;

    const ConsentSettings& Settings() const { return settings_; }
    double LatencySeconds() const { return settings_.latencyMs / 1000.0; }

    ConsentStatus Status() const;
    PrivacyOptionsRequirementStatus PrivacyOptions() const;
    std::optional<StoredConsent> Stored() const;
    // An information update has answered in this run.
    bool Updated() const;
    // The parameters of the latest information update.
    std::optional<ConsentRequestParameters> LastRequest() const;

    // The SDK's part of an answered information update (main thread).
    void ApplyUpdate(const ConsentRequestParameters& request);
    // The user answered the form: stored on the device, consent obtained (main thread).
    void StoreAnswer(const StoredConsent& answer);
    void ResetConsent();

    // The form page on the overlay (main thread). `onClosed` gets the answer, or none when
    // the privacy options were closed without a change. False when a form is already shown.
    bool ShowForm(bool privacyOptions, std::function<void(std::optional<StoredConsent>)> onClosed);
    bool FormShowing() const;

    void EnsureExecutor();
    bool IsExecutor(const engine::Component* component) const;

private:
    ConsentRuntime();
    ~ConsentRuntime();
    // Tells the ads SDK what it must read for its requests; call with the mutex held.
    void PublishLocked() const;

    DelayedAnswers answers_;
    std::string dataDir_;
    ConsentSettings settings_;

    mutable std::mutex mutex_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacyOptions_ = PrivacyOptionsRequirementStatus::Unknown;
    std::optional<StoredConsent> stored_;
    bool updated_ = false;
    std::optional<ConsentRequestParameters> lastRequest_;

    engine::Ref<engine::GameObject> overlay_;
    engine::Ref<engine::Component> executor_;
    engine::Ref<ConsentFormPage> page_;
};

// The SDK's object that runs its answers each frame.
class ConsentMainThreadExecutor : public engine::Component {
public:
    void Update() override;
};

}  // namespace services::consent
