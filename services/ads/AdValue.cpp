/*
 * Names the precision levels of a paid value with constant strings.
 */
#include "services/ads/AdValue.h"

namespace services::ads {

const char* AdValue::PrecisionName(PrecisionType precision) {
    switch (precision) {
        case PrecisionType::Unknown:
            return "Unknown";
        case PrecisionType::Estimated:
            return "Estimated";
        case PrecisionType::PublisherProvided:
            return "PublisherProvided";
        case PrecisionType::Precise:
            return "Precise";
    }
    // A value outside the enumerators gets the same name as the Unknown level.
    return "Unknown";
}

}  // namespace services::ads
