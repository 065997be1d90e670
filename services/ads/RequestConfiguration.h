#pragma once
// Settings that apply to every request: the devices that get test adverts and
// the tags for child-directed treatment and users under the age of consent.
#include <string>
#include <vector>

namespace services::ads {

enum class TagForChildDirectedTreatment { Unspecified, False, True };
enum class TagForUnderAgeOfConsent { Unspecified, False, True };

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
    TagForChildDirectedTreatment childDirected = TagForChildDirectedTreatment::Unspecified;
    TagForUnderAgeOfConsent underAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
};

}  // namespace services::ads
