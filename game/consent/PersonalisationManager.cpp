/*
 * Asks for advert consent through the SDK and starts the adverts once the matter is settled or has
 * failed. Start preloads a form; DoAuthFlow takes the click lock and requests the consent state,
 * and OnSilentConsentAnswer then ends the flow, waits on an explanation screen or goes on to the
 * form. AuthRequestsComplete closes a flow: adverts, lock, then the waiting callers. Flows are
 * numbered, and their callbacks carry the number, so a late answer cannot end a newer flow. State
 * is changed on the main thread, where SDK answers are queued.
 */
#include "game/consent/PersonalisationManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "game/ads/AdMob_Manager.h"
#include "game/analytics/FirebaseAnalyticsManager.h"
#include "game/analytics/MainThreadDispatcher.h"
#include "game/analytics/QuartoEventCategory.h"
#include "game/consent/ClickLockManager.h"
#include "game/native/QuartoCore.h"
#include "services/consent/ConsentForm.h"
#include "services/consent/ConsentInformation.h"

namespace consent = services::consent;

engine::Ref<PersonalisationManager> PersonalisationManager::instance;
ClassEvent<> PersonalisationManager::OnAuthRequestsComplete;
ClassEvent<> PersonalisationManager::OnRequestPersonalisationScreenShow;
ClassEvent<> PersonalisationManager::OnRequestPersonalisationScreenHide;

namespace {

void LogFlow(const std::string& value) {
    FirebaseAnalyticsManager::LogEvent(
        QuartoEventCategory::QuartoScripts::PERSONALISATION_AUTH_FLOW, value);
}

std::string Describe(const consent::FormError& error) {
    return std::to_string(error.errorCode) + " - " + error.message;
}

// SDK callbacks arrive on its thread; the answer is handled on the main thread.
using ErrorHandler = std::function<void(PersonalisationManager&, consent::MaybeError)>;
std::function<void(consent::MaybeError)> OnMainThread(engine::Ref<PersonalisationManager> self,
                                                      ErrorHandler fn) {
    return [self, fn](consent::MaybeError error) {
        MainThreadDispatcher::Enqueue([self, fn, error] {
            // The reference is looked up when the queued call runs, not when the SDK answers, so
            // an answer that finds no manager is dropped.
            if (PersonalisationManager* manager = self.get()) fn(*manager, error);
        });
    };
}

using Platform = AdMob_Manager::RuntimePlatform;

}  // namespace

void PersonalisationManager::ResetClassState() {
    instance = nullptr;
    OnAuthRequestsComplete.Clear();
    OnRequestPersonalisationScreenShow.Clear();
    OnRequestPersonalisationScreenHide.Clear();
}

void PersonalisationManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
    if (privacyOptions) privacyOptions->SetActive(false);
}

void PersonalisationManager::Start() {
    if (instance.get() != this) return;
    if (!QuartoCore::IsAndroidTV()) PreloadConsentForm();
}

void PersonalisationManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool PersonalisationManager::IsCurrentFlow(std::uint64_t flow) const {
    // Both tests are needed. After flow 3 ends, flowNumber_ is still 3 and only the flag marks its
    // late answer as stale; once flow 4 runs, the flag is true again and only the number does.
    return isActiveAuthFlowPending && flow == flowNumber_;
}

void PersonalisationManager::DoAuthFlow(std::function<void()> onCompleteCallback,
                                        bool forceSkipInAppPersonalisation,
                                        const std::string& clickLockString) {
    // A refused request returns before its callback is stored, so the running flow will not call
    // it.
    if (isActiveAuthFlowPending) {
        engine::Debug::LogWarning(
            "Dismissing duplicate auth flow request - existing request already pending!");
        return;
    }
    TakeClickLock(clickLockString);
    isActiveAuthFlowPending = true;
    didAuthRequestTimeout = false;
    isMonitoringTimeout = false;
    awaitingContinue_ = false;
    // Raised before RequestConsent, which hands flowNumber_ to the time-out watch; the watch would
    // otherwise belong to the flow before.
    const std::uint64_t flow = ++flowNumber_;
    // Stored before the request, because with a preloaded form the answer comes inside
    // RequestConsent and may end the flow before that call returns.
    if (onCompleteCallback) OnAuthRequestsComplete.Add(std::move(onCompleteCallback));
    LogFlow("request_start");
    RequestConsent(
        [self = engine::Ref<PersonalisationManager>(this), flow, forceSkipInAppPersonalisation,
         clickLockString](MaybeError error) {
            // The time-out watch calls on the main thread; the SDK on its own.
            auto handle = [self, flow, forceSkipInAppPersonalisation, clickLockString, error] {
                if (PersonalisationManager* manager = self.get())
                    manager->OnSilentConsentAnswer(flow, forceSkipInAppPersonalisation,
                                                   clickLockString, error);
            };
            if (engine::MainThread::IsMainThread())
                handle();
            else
                MainThreadDispatcher::Enqueue(handle);
        },
        false, true);
}

void PersonalisationManager::OnSilentConsentAnswer(std::uint64_t flow,
                                                   bool forceSkipInAppPersonalisation,
                                                   const std::string& clickLockString,
                                                   MaybeError error) {
    if (!IsCurrentFlow(flow)) {
        // An answer after its flow ended (by the time-out): the SDK's state may have moved on,
        // the flow's lock and callers are long gone.
        if (error) engine::Debug::LogError("Silent consent error: " + Describe(*error));
        // The answer still updated the SDK's consent state, so the button is brought in line with
        // it; StartAds does nothing if the adverts were started already.
        UpdatePrivacyButton();
        StartAds();
        return;
    }
    // Stops the time-out watch at its next check. Left running, it would end the flow while the
    // player is still reading the explanation screen or the form.
    isMonitoringTimeout = false;
    // An error or a time-out skips the prompts and drops to the end of the method, which completes
    // the flow so that its callers are not left waiting.
    if (error) {
        engine::Debug::LogError("Silent consent error: " + Describe(*error));
        LogFlow("auth_error_" + std::to_string(error->errorCode));
    } else if (!didAuthRequestTimeout) {
        UpdatePrivacyButton();
        // Any status but Required ends the flow here, with no screen or form.
        if (consent::ConsentInformation::GetConsentStatus() != consent::ConsentStatus::Required) {
            LogFlow("auth_not_required");
            engine::Debug::Log("Auth not required, skipping auth request prompts");
            AuthRequestsComplete();
            return;
        }
        Platform platform = AdMob_Manager::platform;
        bool explain = !forceSkipInAppPersonalisation &&
                       ((platform == Platform::IPhone && showInAppPersonalisationiOS) ||
                        (platform == Platform::Android && showInAppPersonalisationAndroid));
        if (explain) {
            // The blocker has to go before the explanation screen comes, as the player must be
            // able to tap its button. DoStartAuthRequests takes the lock again afterwards.
            ReleaseClickLock();
            LogFlow("ingame_screen_before_auth");
            // With no listener there would be no screen and no tap to continue, so the flow goes
            // straight on to the form.
            if (OnRequestPersonalisationScreenShow.HasListeners()) {
                // Set before the event, so a listener that continues at once is not turned away by
                // OnContinueButtonClicked.
                awaitingContinue_ = true;
                OnRequestPersonalisationScreenShow.Invoke();
                return;
            }
        } else {
            LogFlow("show_auth_prompts");
        }
        StartRoutine(DoStartAuthRequests(flow, clickLockString));
        return;
    }
    if (didAuthRequestTimeout) {
        engine::Debug::LogError("Auth request timeout! Force skipping prompt.");
        LogFlow("auth_timeout");
    }
    UpdatePrivacyButton();
    AuthRequestsComplete();
}

void PersonalisationManager::OnContinueButtonClicked() {
    // Raised before the checks, so the screen is told to close even when the tap starts nothing.
    OnRequestPersonalisationScreenHide.Invoke();
    // One form step per explanation screen: a second tap finds the form already on its way.
    if (!awaitingContinue_ || !isActiveAuthFlowPending) return;
    awaitingContinue_ = false;
    StartRoutine(DoStartAuthRequests(flowNumber_, "Loading"));
}

// The text is taken by value because the coroutine goes on after its first wait, when a caller's
// string may be gone.
engine::Routine PersonalisationManager::DoStartAuthRequests(std::uint64_t flow,
                                                            std::string clickLockString) {
    TakeClickLock(clickLockString);
    co_await engine::NextFrame{};
    // The flow can end during the frame just waited, and its form must then not appear.
    if (!IsCurrentFlow(flow)) co_return;
    engine::Ref<PersonalisationManager> self = this;
    // A form loaded earlier is shown directly, which saves a second consent request.
    if (preloadedConsentForm) {
        preloadedConsentForm->Show(
            OnMainThread(self, [flow](PersonalisationManager& m, MaybeError error) {
                m.AfterConsentForm(flow, "Consent form error: ", error);
            }));
        co_return;
    }
    // Without a preloaded form there are two steps: the consent state is requested afresh, and
    // only if that succeeds is a form loaded and shown. Failure at either step goes to
    // AfterConsentForm, so the flow still ends.
    RequestConsent(
        OnMainThread(self,
                     [flow](PersonalisationManager& m, MaybeError error) {
                         if (error)
                             return m.AfterConsentForm(flow, "Show consent form error: ", error);
                         // The inner callback outlives this call, so it needs a reference of its
                         // own and not the plain m.
                         engine::Ref<PersonalisationManager> again = &m;
                         consent::ConsentForm::LoadAndShowConsentFormIfRequired(OnMainThread(
                             again, [flow](PersonalisationManager& m, MaybeError error) {
                                 m.AfterConsentForm(flow, "Consent form error: ", error);
                             }));
                     }),
        true, false);
}

// Shared end of both ways to show a form. An error is logged but completes the flow just as
// success does; an answer from an older flow only refreshes the button.
void PersonalisationManager::AfterConsentForm(std::uint64_t flow, const char* errorPrefix,
                                              MaybeError error) {
    if (error) engine::Debug::LogError(errorPrefix + Describe(*error));
    UpdatePrivacyButton();
    if (IsCurrentFlow(flow)) AuthRequestsComplete();
}

// Answers through the callback, at once or later. forceRequest goes to the SDK even when a form is
// preloaded, and monitorForManualTimeout adds a watch that answers if the SDK is slow.
void PersonalisationManager::RequestConsent(std::function<void(MaybeError)> callback,
                                            bool forceRequest, bool monitorForManualTimeout) {
    if (!forceRequest && isConsentPreloaded) {
        // Runs on the caller's thread before this method returns, so callers must have their state
        // ready first.
        if (callback) callback(std::nullopt);
        return;
    }
    if (monitorForManualTimeout) {
        isMonitoringTimeout = true;
        // The watch gets its own copy, taken before the callback is moved into Update below.
        // Either may answer first: the SDK's answer stops the watch, and the watch's answer ends
        // the flow, which makes the SDK's stale.
        StartRoutine(TimeoutWatch(flowNumber_, callback));
    }
    AdMob_Manager* ads = AdMob_Manager::instance.get();
    // Without an advert manager only the editor counts as test mode.
    bool testMode = engine::Application::isEditor() || (ads && ads->enableTestMode);
    consent::ConsentRequestParameters request;
    request.consentDebugSettings.debugGeography =
        testMode ? consent::DebugGeography::EEA : consent::DebugGeography::Disabled;
    if (testMode) {
        request.consentDebugSettings.testDeviceHashedIds.push_back("SIMULATOR");
        if (ads) request.consentDebugSettings.testDeviceHashedIds.push_back(ads->GetTestDeviceId());
    }
    // The tag stays false when there is no advert manager to ask.
    request.tagForUnderAgeOfConsent = ads && ads->IsTaggedForChildDirectedTreatment();
    consent::ConsentInformation::Update(std::move(request), std::move(callback));
}

engine::Routine PersonalisationManager::TimeoutWatch(std::uint64_t flow,
                                                     std::function<void(MaybeError)> callback) {
    float waited = 0;
    // Leaves quietly once the SDK has answered or the flow is over, without calling back.
    while (IsCurrentFlow(flow) && isMonitoringTimeout) {
        if (waited <= kAuthTimeoutSeconds) {
            // Unscaled time keeps the wait running when the game's time scale is zero.
            waited += engine::Time::unscaledDeltaTime();
            co_await engine::NextFrame{};
            continue;
        }
        // Set before the callback, which passes no error: this flag is all that tells
        // OnSilentConsentAnswer a time-out from a good answer.
        didAuthRequestTimeout = true;
        if (callback) callback(std::nullopt);
        co_return;
    }
}

// Forces a real request, as nothing is preloaded yet, and runs without the watch because no caller
// is waiting for it. Success goes on to load the form, and failure lets the adverts start.
void PersonalisationManager::PreloadConsentForm() {
    engine::Ref<PersonalisationManager> self = this;
    RequestConsent(
        OnMainThread(
            self,
            [](PersonalisationManager& m, MaybeError error) {
                if (error) {
                    engine::Debug::LogError("Preload consent form error: " + Describe(*error));
                    m.UpdatePrivacyButton();
                    // The adverts start now rather than wait for a flow that cannot do better; a
                    // flow already running ends by its own answer.
                    if (m.isActiveAuthFlowPending)
                        m.StartAds();
                    else
                        m.AuthRequestsComplete();
                    return;
                }
                engine::Ref<PersonalisationManager> again = &m;
                consent::ConsentForm::Load(
                    [again](std::shared_ptr<consent::ConsentForm> form, MaybeError error) {
                        MainThreadDispatcher::Enqueue([again, form, error] {
                            PersonalisationManager* m = again.get();
                            if (!m) return;
                            if (form) {
                                m->preloadedConsentForm = form;
                                // From now on an unforced RequestConsent answers at once, without
                                // asking the SDK.
                                m->isConsentPreloaded = true;
                                return;
                            }
                            m->isConsentPreloaded = false;
                            if (error)
                                engine::Debug::LogError("Consent form error: " + Describe(*error));
                        });
                    });
            }),
        true, false);
}

void PersonalisationManager::ShowPrivacyOptionsForm(const std::string& clickLockString) {
    ClickLockManager* lock = ClickLockManager::Instance.get();
    // This lock is separate from the flow's, which holdsClickLock_ tracks. Locks nest, so the hide
    // in the answer below takes one entry off and leaves the others up.
    if (lock) lock->ShowClickLock(clickLockString);
    consent::ConsentForm::ShowPrivacyOptionsForm(OnMainThread(
        engine::Ref<PersonalisationManager>(this), [](PersonalisationManager& m, MaybeError error) {
            if (error) engine::Debug::LogError("Privacy form error: " + Describe(*error));
            m.UpdatePrivacyButton();
            if (ClickLockManager* lock = ClickLockManager::Instance.get()) lock->HideClickLock();
        }));
}

bool PersonalisationManager::NeedToShowAuthPrompt() {
    return consent::ConsentInformation::GetConsentStatus() == consent::ConsentStatus::Required;
}

void PersonalisationManager::ResetConsent() {
    consent::ConsentInformation::Reset();
    // The reset changes the state the button depends on, so it is worked out again.
    UpdatePrivacyButton();
}

// Ends whatever flow is pending without checking a flow number.
void PersonalisationManager::ConsentDialogEnd() {
    UpdatePrivacyButton();
    AuthRequestsComplete();
}

// Reads the SDK's state afresh, so it has to be called after each step that may change it. The
// button shows only if adverts may be requested and privacy options are required.
void PersonalisationManager::UpdatePrivacyButton() {
    if (!privacyOptions) return;
    privacyOptions->SetActive(consent::ConsentInformation::CanRequestAds() &&
                              consent::ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
                                  consent::PrivacyOptionsRequirementStatus::Required);
}

void PersonalisationManager::StartAds() {
    AdMob_Manager* ads = AdMob_Manager::instance.get();
    // Several paths lead here, some after their flow has ended; the flag keeps the set-up from
    // being called twice.
    if (ads && !ads->hasAdMobInitializeBeenCalled && !QuartoCore::IsAndroidTV())
        ads->InitializeAdMob();
}

void PersonalisationManager::AuthRequestsComplete() {
    StartAds();
    ReleaseClickLock();
    EndPersonalisationFlow();
}

void PersonalisationManager::EndPersonalisationFlow() {
    // Cleared before the callers are queued, so one of them may call DoAuthFlow again without
    // being refused as a duplicate.
    isActiveAuthFlowPending = false;
    isMonitoringTimeout = false;
    awaitingContinue_ = false;
    if (!OnAuthRequestsComplete.HasListeners()) return;
    // The callers of this flow, taken now: a flow started before they run waits for its own end.
    auto callers = OnAuthRequestsComplete.Take();
    // Queued rather than called here, so the callers run after this flow has finished its own
    // clean-up.
    MainThreadDispatcher::Enqueue([callers = std::move(callers)] {
        for (const auto& caller : callers) caller();
    });
}

void PersonalisationManager::TakeClickLock(const std::string& text) {
    // At most one lock is held at a time. The form step asks again, and when the silent request's
    // lock is still up this keeps it instead of adding a second that one release would leave
    // behind.
    if (holdsClickLock_) return;
    if (ClickLockManager* lock = ClickLockManager::Instance.get()) {
        lock->ShowClickLock(text);
        // Set only when a lock was really shown; otherwise the release could pop an entry that
        // belongs to someone else.
        holdsClickLock_ = true;
    }
}

void PersonalisationManager::ReleaseClickLock() {
    // A second release does nothing, so completing twice cannot take down another owner's lock.
    if (!holdsClickLock_) return;
    holdsClickLock_ = false;
    if (ClickLockManager* lock = ClickLockManager::Instance.get()) lock->HideClickLock();
}
