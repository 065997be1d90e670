#pragma once
// The user's answer as the consent SDK keeps it on the device: the IAB's
// transparency-and-consent keys, in consent_prefs.json of the data folder
// (apart from the game's own settings, as the SDK keeps its own on a phone).
//
//   {"IABTCF_CmpSdkID": 300, "IABTCF_PolicyVersion": 4, "IABTCF_gdprApplies": 1,
//    "IABTCF_PurposeConsents": "11111111111"}
//
// IABTCF_PurposeConsents holds one '1' (consented) or '0' per purpose, purpose 1 first.
#include <optional>
#include <string>
#include <vector>

namespace services::consent {

struct StoredConsent {
    static constexpr const char* kFileName = "consent_prefs.json";
    static constexpr int kPurposeCount = 11;

    bool gdprApplies = true;
    std::string purposeConsents = std::string(kPurposeCount, '0');

    // Every purpose, or none.
    static StoredConsent All(bool consented);
    // Purposes count from 1; a purpose the text does not reach is not consented.
    bool Purpose(int purpose) const;
    void SetPurpose(int purpose, bool consented);
    // Personalised adverts need purposes 1 (store on the device), 3 and 4 (build and use a
    // profile for adverts).
    bool PersonalisedAds() const;

    // The stored answer; none when the user has not answered (or the file is broken, which
    // is logged: the form then asks again and its answer replaces the file).
    static std::optional<StoredConsent> Load(const std::string& dataDir);
    bool Save(const std::string& dataDir) const;
    static void Clear(const std::string& dataDir);
};

// One line of the form's "Manage options" page: a name and the purposes it stands for.
struct PurposeGroup {
    const char* name;
    const char* label;
    std::vector<int> purposes;
};
const std::vector<PurposeGroup>& PurposeGroups();

}  // namespace services::consent
