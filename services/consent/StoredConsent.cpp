/*
 * Keeps the user's answer as a text of 0 and 1, one character per purpose with purpose 1 first,
 * and reads and writes it as JSON in the data folder. Load logs a file whose content it can't use
 * and returns no answer, so the runtime starts without consent. PurposeGroups ties the purpose
 * numbers to the form's switches.
 */
#include "services/consent/StoredConsent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace services::consent {
namespace {

constexpr const char* kPurposesKey = "IABTCF_PurposeConsents";
constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
// The consent platform's registered id and the policy version its strings follow.
constexpr int kCmpSdkId = 300;
constexpr int kPolicyVersion = 4;

// Accepts "1011" but not "" or "10x"; the limit of 64 matches SetPurpose.
bool IsPurposeText(const std::string& text) {
    return !text.empty() && text.size() <= 64 && text.find_first_not_of("01") == std::string::npos;
}

void LogBroken(const std::string& why) {
    engine::Debug::LogError(std::string("Consent SDK: ") + StoredConsent::kFileName + " " + why +
                            "; the consent form will ask again");
}

}  // namespace

StoredConsent StoredConsent::All(bool consented) {
    StoredConsent stored;
    stored.purposeConsents = std::string(kPurposeCount, consented ? '1' : '0');
    return stored;
}

bool StoredConsent::Purpose(int purpose) const {
    // Numbers start at 1, so in "1011" purpose 2 reads index 1 and is off. A purpose past the end
    // counts as refused.
    return purpose >= 1 && purpose <= static_cast<int>(purposeConsents.size()) &&
           purposeConsents[purpose - 1] == '1';
}

void StoredConsent::SetPurpose(int purpose, bool consented) {
    if (purpose < 1 || purpose > 64) return;
    // Fills the gap with refusals: turning on purpose 4 in "10" gives "1001".
    if (static_cast<int>(purposeConsents.size()) < purpose) purposeConsents.resize(purpose, '0');
    purposeConsents[purpose - 1] = consented ? '1' : '0';
}

bool StoredConsent::PersonalisedAds() const {
    // On the form this takes two switches, the device one for 1 and the personalised adverts one
    // for 3 and 4.
    return Purpose(1) && Purpose(3) && Purpose(4);
}

std::optional<StoredConsent> StoredConsent::Load(const std::string& dataDir) {
    engine::DataFolder folder(dataDir);
    if (dataDir.empty() || !folder.Exists(kFileName)) return std::nullopt;
    std::optional<std::string> text = folder.ReadText(kFileName);
    if (!text) return std::nullopt;  // the data folder logged why
    // With false as the third argument a syntax error gives a discarded value in place of an
    // exception.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        LogBroken("is not a JSON object");
        return std::nullopt;
    }
    auto purposes = json.find(kPurposesKey);
    if (purposes == json.end() || !purposes->is_string() ||
        !IsPurposeText(purposes->get<std::string>())) {
        LogBroken(std::string("has no valid \"") + kPurposesKey + "\"");
        return std::nullopt;
    }
    StoredConsent stored;
    stored.purposeConsents = purposes->get<std::string>();
    auto applies = json.find(kGdprAppliesKey);
    // Just an integer 0 turns it off; a missing key or another type counts as applying.
    stored.gdprApplies =
        applies == json.end() || !applies->is_number_integer() || applies->get<long long>() != 0;
    return stored;
}

bool StoredConsent::Save(const std::string& dataDir) const {
    nlohmann::json json = {{"IABTCF_CmpSdkID", kCmpSdkId},
                           {"IABTCF_PolicyVersion", kPolicyVersion},
                           {kGdprAppliesKey, gdprApplies ? 1 : 0},
                           {kPurposesKey, purposeConsents}};
    return engine::DataFolder(dataDir).WriteText(kFileName, json.dump(2) + "\n");
}

void StoredConsent::Clear(const std::string& dataDir) {
    if (!dataDir.empty()) engine::DataFolder(dataDir).Delete(kFileName);
}

const std::vector<PurposeGroup>& PurposeGroups() {
    // Each group needs at least one purpose, because the form reads front(), and its numbers may
    // not exceed 64, or SetPurpose drops them. The order here is the order of the switches.
    static const std::vector<PurposeGroup> groups = {
        {"ConsentPurposeDevice", "Store and access information on your device", {1}},
        {"ConsentPurposePersonalisedAds", "Personalised adverts", {3, 4}},
        {"ConsentPurposeBasicAds", "Basic adverts and measuring them", {2, 7, 9}},
        {"ConsentPurposeContent", "Personalised content and measuring it", {5, 6, 8, 11}},
        {"ConsentPurposeImprove", "Improving our services", {10}},
    };
    return groups;
}

}  // namespace services::consent
