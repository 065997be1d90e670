/*
 * Holds the consent state of the run and carries calls between the app, the main thread and the
 * SDK's thread. Get creates the single instance, Schedule queues answers, and an executor object
 * in the world pumps them each frame. ApplyUpdate, StoreAnswer and ResetConsent change the state
 * under mutex_ and publish it to the ads SDK before they unlock. The overlay, executor and page
 * references aren't covered by that mutex.
 */
#include "services/consent/ConsentRuntime.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/ConsentInformation.h"
#include "services/consent/ConsentFormPage.h"

namespace services::consent {
namespace {

// Over the game's screens, its click lock and the adverts: the form asks before anything else.
constexpr int kOverlaySortingOrder = 950;
// The desktop counts as the SDK's simulator: a request naming it may choose its geography.
constexpr const char* kSimulatorDeviceId = "SIMULATOR";

std::mutex g_instanceMutex;
ConsentRuntime* g_instance = nullptr;

ads::ConsentStatus ForAds(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NotRequired:
            return ads::ConsentStatus::NotRequired;
        case ConsentStatus::Required:
            return ads::ConsentStatus::Required;
        case ConsentStatus::Obtained:
            return ads::ConsentStatus::Obtained;
        case ConsentStatus::Unknown:
            break;
    }
    return ads::ConsentStatus::Unknown;
}

// The geography the update answers for: the test device's debug choice, else the setting.
std::string GeographyFor(const ConsentRequestParameters& request, const std::string& configured,
                         bool& isDebug) {
    const ConsentDebugSettings& debug = request.consentDebugSettings;
    const auto& ids = debug.testDeviceHashedIds;
    // Both are needed: a debug geography without the simulator's id in the list falls back to the
    // configured one.
    isDebug = debug.debugGeography != DebugGeography::Disabled &&
              std::find(ids.begin(), ids.end(), kSimulatorDeviceId) != ids.end();
    if (!isDebug) return configured;
    switch (debug.debugGeography) {
        case DebugGeography::EEA:
            return "eea";
        case DebugGeography::RegulatedUSState:
            return "regulated_us_state";
        // NotEEA and Other both end here and give the same result: neither consent nor privacy
        // options are required.
        default:
            return "other";
    }
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "UNKNOWN";
        case ConsentStatus::NotRequired:
            return "NOT_REQUIRED";
        case ConsentStatus::Required:
            return "REQUIRED";
        case ConsentStatus::Obtained:
            return "OBTAINED";
    }
    return "UNKNOWN";
}

// dataDir_ is declared before settings_ and so is set first, which the settings load relies on.
ConsentRuntime::ConsentRuntime()
    : dataDir_(engine::Application::persistentDataPath()),
      settings_(ServicesConfig::Load(dataDir_).consent) {
    std::lock_guard lock(mutex_);
    // Until this run's update answers, the SDK reports what it stored on an earlier one.
    stored_ = StoredConsent::Load(dataDir_);
    if (stored_) status_ = ConsentStatus::Obtained;
    PublishLocked();
}

ConsentRuntime::~ConsentRuntime() = default;

ConsentRuntime& ConsentRuntime::Get() {
    std::lock_guard lock(g_instanceMutex);
    // Built with the instance mutex held, so nothing the constructor calls may come back to Get,
    // or it would lock up.
    if (!g_instance) g_instance = new ConsentRuntime();
    return *g_instance;
}

void ConsentRuntime::Reset() {
    ConsentRuntime* old = nullptr;
    {
        // Held for the swap alone: a callback that is still running may call Get, and waiting for
        // it under this lock would never end.
        std::lock_guard lock(g_instanceMutex);
        std::swap(old, g_instance);
    }
    if (!old) return;
    old->answers_.WaitIdle();
    // Objects are destroyed before the instance that holds the references to them, and just on the
    // main thread while a world exists.
    if (engine::World::exists() && engine::MainThread::IsMainThread()) {
        if (engine::GameObject* overlay = old->overlay_.get()) engine::Destroy(overlay);
        if (engine::Component* executor = old->executor_.get())
            engine::Destroy(&executor->gameObject());
    }
    delete old;
}

void ConsentRuntime::Schedule(double delaySeconds, std::function<void()> onMain,
                              std::function<void()> onWorker) {
    // Creates nothing off the main thread, so an answer queued there waits until an executor
    // exists to pump it.
    EnsureExecutor();
    answers_.Schedule(delaySeconds, std::move(onMain), std::move(onWorker));
}

void ConsentRuntime::Pump(double now) {
    answers_.Pump(now);
}

void ConsentRuntime::WaitIdle() {
    answers_.WaitIdle();
}

bool ConsentRuntime::OnWorkerThread() const {
    return answers_.OnWorkerThread();
}

ConsentStatus ConsentRuntime::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

PrivacyOptionsRequirementStatus ConsentRuntime::PrivacyOptions() const {
    std::lock_guard lock(mutex_);
    return privacyOptions_;
}

std::optional<StoredConsent> ConsentRuntime::Stored() const {
    std::lock_guard lock(mutex_);
    return stored_;
}

bool ConsentRuntime::Updated() const {
    std::lock_guard lock(mutex_);
    return updated_;
}

std::optional<ConsentRequestParameters> ConsentRuntime::LastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

void ConsentRuntime::ApplyUpdate(const ConsentRequestParameters& request) {
    bool isDebug = false;
    std::string geography = GeographyFor(request, settings_.geography, isDebug);
    // A debug geography stands for the whole answer; otherwise the setting may force it.
    bool required = geography == "eea";
    // An unset setting leaves the geography in charge; a set one overrides it, so true with
    // geography "other" still makes consent required.
    if (!isDebug && settings_.required) required = *settings_.required;
    std::lock_guard lock(mutex_);
    lastRequest_ = request;
    updated_ = true;
    // In "eea" a device with a stored answer gets Obtained and one without gets Required. Unless
    // the setting forces consent, "regulated_us_state" gives NotRequired, yet the privacy options
    // below are still required.
    status_ = !required ? ConsentStatus::NotRequired
                        : (stored_ ? ConsentStatus::Obtained : ConsentStatus::Required);
    privacyOptions_ = required || geography == "regulated_us_state"
                          ? PrivacyOptionsRequirementStatus::Required
                          : PrivacyOptionsRequirementStatus::NotRequired;
    PublishLocked();
}

void ConsentRuntime::StoreAnswer(const StoredConsent& answer) {
    // Written before the lock is taken, so threads asking for the status don't wait for the disk.
    answer.Save(dataDir_);
    std::lock_guard lock(mutex_);
    stored_ = answer;
    status_ = ConsentStatus::Obtained;
    privacyOptions_ = PrivacyOptionsRequirementStatus::Required;
    PublishLocked();
}

void ConsentRuntime::ResetConsent() {
    StoredConsent::Clear(dataDir_);
    std::lock_guard lock(mutex_);
    stored_.reset();
    // Makes ConsentForm::Load fail until the next update; lastRequest_ is kept.
    updated_ = false;
    status_ = ConsentStatus::Unknown;
    privacyOptions_ = PrivacyOptionsRequirementStatus::Unknown;
    PublishLocked();
}

void ConsentRuntime::PublishLocked() const {
    std::optional<bool> personalised;
    // Left empty unless the status is Obtained: a stored answer is not passed on where consent
    // isn't required.
    if (stored_ && status_ == ConsentStatus::Obtained) personalised = stored_->PersonalisedAds();
    ads::ConsentInformation::Update(ForAds(status_), personalised);
}

bool ConsentRuntime::ShowForm(bool privacyOptions,
                              std::function<void(std::optional<StoredConsent>)> onClosed) {
    // page_ is never reset here, so this relies on the Ref turning empty once the page is
    // destroyed. On false, onClosed is dropped uncalled.
    if (page_ || !engine::World::exists()) return false;
    EnsureExecutor();
    // Made once and reused by later forms; DontDestroyOnLoad keeps it across scene changes.
    if (!overlay_) {
        engine::GameObject* go = engine::GameObject::Create("ConsentFormOverlay");
        go->AddComponent<engine::ui::Canvas>()->sortingOrder = kOverlaySortingOrder;
        go->AddComponent<engine::ui::RectTransform>()->Stretch();
        engine::DontDestroyOnLoad(go);
        overlay_ = go;
    }
    ConsentFormPage::Setup setup;
    setup.privacyOptions = privacyOptions;
    setup.current = Stored();
    setup.onClosed = std::move(onClosed);
    page_ = ConsentFormPage::Create(overlay_->transform(), std::move(setup));
    return true;
}

bool ConsentRuntime::FormShowing() const {
    return static_cast<bool>(page_);
}

void ConsentRuntime::EnsureExecutor() {
    if (executor_ || !engine::World::exists() || !engine::MainThread::IsMainThread()) return;
    engine::GameObject* go = engine::GameObject::Create("ConsentMainThreadExecutor");
    engine::DontDestroyOnLoad(go);
    executor_ = go->AddComponent<ConsentMainThreadExecutor>();
}

bool ConsentRuntime::IsExecutor(const engine::Component* component) const {
    // A Reset off the main thread leaves the old executor in the world. This check keeps it from
    // pumping the answers of the next instance alongside the new one.
    return executor_.get() == component;
}

void ConsentMainThreadExecutor::Update() {
    ConsentRuntime& sdk = ConsentRuntime::Get();
    if (sdk.IsExecutor(this)) sdk.Pump(engine::Time::realtimeSinceStartupAsDouble());
}

}  // namespace services::consent
