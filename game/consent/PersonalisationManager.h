#pragma once
// Obtains the player's advertising consent before the ad manager starts. Until
// the consent SDK is wired in, a flow completes at once; its end starts the ad
// manager.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PersonalisationManager : public engine::Component {
public:
    static engine::Ref<PersonalisationManager> instance;

    // Raised to show or hide the menu's explanation screen.
    std::vector<std::function<void()>> OnShowScreen;
    std::vector<std::function<void()>> OnHideScreen;

    void Awake() override;
    void DoAuthFlow(std::function<void()> onCompleteCallback, bool forceSkipInAppPersonalisation,
                    const std::string& clickLockString);
    void OnContinueButtonClicked();

    int flowsRun = 0;
    // Off: the flow waits until CompletePendingFlow (a consent form the player has not answered
    // yet).
    bool completeAtOnce = true;
    void CompletePendingFlow();

private:
    // The end of every flow: starts the ad manager if nothing has yet.
    void AuthRequestsComplete();
    std::function<void()> pending_;
};
