#pragma once
// Obtains the player's advertising consent through the consent SDK before the
// ad manager starts. One flow runs at a time: a silent information update
// (watched for 5 s of unscaled time), then, only where consent is required,
// the menu's optional explanation screen and the SDK's consent form. However
// the flow ends (not required, form answered, error, time-out) it ends the
// same way: the privacy-options button is updated, the ad manager is started
// if nothing has started it yet, the flow's click lock goes and the callers
// that waited for the flow are called on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/consent/ClassEvent.h"
#include "services/consent/ConsentTypes.h"

namespace services::consent {
class ConsentForm;
}

class PersonalisationManager : public engine::Component {
public:
    using MaybeError = services::consent::MaybeError;
    static constexpr float kAuthTimeoutSeconds = 5;

    static engine::Ref<PersonalisationManager> instance;

    bool showInAppPersonalisationAndroid = true;
    bool showInAppPersonalisationiOS = true;
    // The privacy-options button of the current menu; hidden until the SDK says it is needed.
    engine::Ref<engine::GameObject> privacyOptions;
    static ClassEvent<> OnAuthRequestsComplete;
    static ClassEvent<> OnRequestPersonalisationScreenShow;
    static ClassEvent<> OnRequestPersonalisationScreenHide;
    std::shared_ptr<services::consent::ConsentForm> preloadedConsentForm;
    bool isConsentPreloaded = false;
    bool isActiveAuthFlowPending = false;
    bool didAuthRequestTimeout = false;
    bool isMonitoringTimeout = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void DoAuthFlow(std::function<void()> onCompleteCallback, bool forceSkipInAppPersonalisation,
                    const std::string& clickLockString);
    // The explanation screen's continue button.
    void OnContinueButtonClicked();
    void ShowPrivacyOptionsForm(const std::string& clickLockString);
    bool NeedToShowAuthPrompt();
    void ResetConsent();
    void ConsentDialogEnd();
    void RequestConsent(std::function<void(MaybeError)> callback, bool forceRequest,
                        bool monitorForManualTimeout);
    // Shown exactly when ads may be requested and the privacy options are required.
    void UpdatePrivacyButton();

    // The class-level events back to those of a fresh process (tests start several runs).
    static void ResetClassState();

private:
    void OnSilentConsentAnswer(std::uint64_t flow, bool forceSkipInAppPersonalisation,
                               const std::string& clickLockString, MaybeError error);
    engine::Routine TimeoutWatch(std::uint64_t flow, std::function<void(MaybeError)> callback);
    engine::Routine DoStartAuthRequests(std::uint64_t flow, std::string clickLockString);
    void AfterConsentForm(std::uint64_t flow, const char* errorPrefix, MaybeError error);
    void PreloadConsentForm();
    void AuthRequestsComplete();
    void EndPersonalisationFlow();
    void StartAds();
    // The flow holds at most one click lock: taken when it waits, given back when it stops.
    void TakeClickLock(const std::string& text);
    void ReleaseClickLock();
    bool IsCurrentFlow(std::uint64_t flow) const;

    // Each flow's number: answers that come after their flow ended are recognised as late.
    std::uint64_t flowNumber_ = 0;
    bool holdsClickLock_ = false;
    bool awaitingContinue_ = false;
    std::string continueClickLockString_;
};
