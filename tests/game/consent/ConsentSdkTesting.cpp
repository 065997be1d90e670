/*
 * Prepares the consent SDK's state for a test and drives its form as a player would. Settings
 * reach the SDK through a file in the data folder, so they are written before the resets that make
 * it start over. The form and its controls are looked up by object name when asked for, so no
 * pointers are kept between calls.
 */
#include "tests/game/consent/ConsentSdkTesting.h"

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/consent/PersonalisationManager.h"
#include "services/config/ServicesConfig.h"
#include "services/consent/ConsentFormPage.h"
#include "services/consent/ConsentRuntime.h"
#include "services/consent/StoredConsent.h"

namespace consent_testing {

void UseConsentSettings(const std::string& dataDir, const std::string& consentJson) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the reset below. A consentJson of {} gives {"consent": {}}.
    std::ofstream(std::filesystem::path(dataDir) / services::ServicesConfig::kFileName)
        << "{\"consent\": " << consentJson << "}\n";
    services::consent::StoredConsent::Clear(dataDir);
    ResetConsentSdk();
}

void ResetConsentSdk() {
    services::consent::ConsentRuntime::Reset();
    PersonalisationManager::ResetClassState();
}

engine::GameObject* ConsentForm() {
    return engine::GameObject::Find(services::consent::ConsentFormPage::kObjectName);
}

bool Tap(const std::string& objectName) {
    engine::GameObject* object = engine::GameObject::Find(objectName);
    if (!object || !object->activeInHierarchy()) return false;
    // A button wins over a toggle when an object carries both, and an active object with neither
    // counts as not tapped.
    if (auto* button = object->GetComponent<engine::ui::Button>()) {
        button->onClick.Invoke();
        return true;
    }
    if (auto* toggle = object->GetComponent<engine::ui::Toggle>()) {
        toggle->setIsOn(!toggle->isOn());
        return true;
    }
    return false;
}

}  // namespace consent_testing
