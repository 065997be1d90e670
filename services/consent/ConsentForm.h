#pragma once
// A consent form of the SDK. Load prepares one (after the information update has
// answered); a loaded form shows once and calls back when the user has answered.
// Callbacks arrive on the SDK's thread.
#include <atomic>
#include <functional>
#include <memory>

#include "services/consent/ConsentTypes.h"

namespace services::consent {

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
public:
    static void Load(std::function<void(std::shared_ptr<ConsentForm>, MaybeError)> onLoaded);
    // Shows the form; the callback comes when the user has answered.
    void Show(std::function<void(MaybeError)> onDismissed);
    // Loads and shows a form when the status is "required"; else calls back at once.
    static void LoadAndShowConsentFormIfRequired(std::function<void(MaybeError)> onDismissed);
    // The form again, from the stored answer, where the privacy options are required.
    static void ShowPrivacyOptionsForm(std::function<void(MaybeError)> onDismissed);

private:
    std::atomic<bool> shown_{false};
};

}  // namespace services::consent
