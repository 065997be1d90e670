/*
 * Turns the app's calls for a consent form into work queued on ConsentRuntime, where the first
 * function given to Schedule runs on the main thread and the second calls the app back. Load
 * checks that a form may be had, while Show and ShowPrivacyOptionsForm meet in ShowPage, which
 * opens the page and stores the answer. LoadAndShowConsentFormIfRequired chains Load and Show
 * behind a status check.
 */
#include "services/consent/ConsentForm.h"

#include "services/consent/ConsentRuntime.h"

namespace services::consent {
namespace {

// The SDK decides on the main thread (when the answer is due) and calls back on its own.
struct Outcome {
    MaybeError error;
};

FormError InvalidOperation(const char* message) {
    return {FormError::kInvalidOperation, message};
}

// Shows the form page; the app hears of it when the user has answered (or closed it).
void ShowPage(bool privacyOptions, std::function<void(MaybeError)> onDismissed) {
    // Shared because two routes can end the call, the page closing or the refusal below. Just one
    // of them runs, since ShowForm drops its callback when it returns false.
    auto callback = std::make_shared<std::function<void(MaybeError)>>(std::move(onDismissed));
    auto outcome = std::make_shared<Outcome>();
    ConsentRuntime::Get().Schedule(0, [privacyOptions, callback, outcome] {
        ConsentRuntime& sdk = ConsentRuntime::Get();
        bool shown = sdk.ShowForm(privacyOptions, [callback](std::optional<StoredConsent> answer) {
            ConsentRuntime& sdk = ConsentRuntime::Get();
            // Stored before the app's callback is queued, so an app that reads the status there
            // sees Obtained. Closing the privacy options gives no answer: nothing is stored and
            // the app still gets no error.
            if (answer) sdk.StoreAnswer(*answer);
            sdk.Schedule(0, {}, [callback] {
                if (*callback) (*callback)(std::nullopt);
            });
        });
        if (shown) return;
        outcome->error = InvalidOperation("A consent form is already being shown");
        sdk.Schedule(0, {}, [callback, outcome] {
            if (*callback) (*callback)(outcome->error);
        });
    });
}

}  // namespace

void ConsentForm::Load(std::function<void(std::shared_ptr<ConsentForm>, MaybeError)> onLoaded) {
    ConsentRuntime& sdk = ConsentRuntime::Get();
    auto outcome = std::make_shared<Outcome>();
    sdk.Schedule(
        sdk.LatencySeconds(),
        [outcome] {
            ConsentRuntime& sdk = ConsentRuntime::Get();
            // Checked when the latency has passed, not when Load is called, so an update that
            // answers in between still counts. A configured error wins over the missing update.
            if (const auto& error = sdk.Settings().formError)
                outcome->error = FormError{error->code, error->message};
            else if (!sdk.Updated())
                outcome->error =
                    InvalidOperation("Consent information must be updated before a form loads");
        },
        [outcome, callback = std::move(onLoaded)] {
            if (!callback) return;
            if (outcome->error)
                callback(nullptr, outcome->error);
            else
                callback(std::make_shared<ConsentForm>(), std::nullopt);
        });
}

void ConsentForm::Show(std::function<void(MaybeError)> onDismissed) {
    // The exchange sets the flag and reads its old value in one step, so of two threads calling
    // Show at once just one opens the page.
    if (shown_.exchange(true)) {
        ConsentRuntime::Get().Schedule(0, {}, [callback = std::move(onDismissed)] {
            if (callback) callback(InvalidOperation("This consent form has already been shown"));
        });
        return;
    }
    ShowPage(false, std::move(onDismissed));
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(MaybeError)> onDismissed) {
    if (ConsentRuntime::Get().Status() != ConsentStatus::Required) {
        ConsentRuntime::Get().Schedule(0, {}, [callback = std::move(onDismissed)] {
            if (callback) callback(std::nullopt);
        });
        return;
    }
    auto callback = std::make_shared<std::function<void(MaybeError)>>(std::move(onDismissed));
    Load([callback](std::shared_ptr<ConsentForm> form, MaybeError error) {
        if (!form) {
            if (*callback) (*callback)(error);
            return;
        }
        // ShowPage keeps no pointer to the form, so the form may be released while its page is
        // still open.
        form->Show([callback](MaybeError shown) {
            if (*callback) (*callback)(shown);
        });
    });
}

void ConsentForm::ShowPrivacyOptionsForm(std::function<void(MaybeError)> onDismissed) {
    // Unknown is turned away as well: after a start with a stored answer, an information update
    // has to come first.
    if (ConsentRuntime::Get().PrivacyOptions() != PrivacyOptionsRequirementStatus::Required) {
        ConsentRuntime::Get().Schedule(0, {}, [callback = std::move(onDismissed)] {
            if (callback) callback(InvalidOperation("Privacy options are not required here"));
        });
        return;
    }
    ShowPage(true, std::move(onDismissed));
}

}  // namespace services::consent
