#pragma once
// Helpers for tests that meet the consent SDK stand-in: its behaviour for the
// test's data folder, its form, and the state of a fresh run.
#include <string>

namespace engine {
class GameObject;
}

namespace consent_testing {

// Writes services.json with this "consent" object (JSON text) into the data folder and
// starts the SDK afresh, as on a device that has never answered: it reads the file on
// first use.
void UseConsentSettings(const std::string& dataDir, const std::string& consentJson);
// The SDK's run and the consent manager's class-level events back to those of a fresh run.
void ResetConsentSdk();
// The consent form, while it is shown.
engine::GameObject* ConsentForm();
// Presses the active button or switch of that name, as a tap would; false when none is up.
bool Tap(const std::string& objectName);

}  // namespace consent_testing
