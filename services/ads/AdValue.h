#pragma once
// What a shown advert earned, as the ad network reports it in its paid event.
#include <cstdint>
#include <string>

namespace services::ads {

struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };

    PrecisionType Precision = PrecisionType::Unknown;
    std::int64_t Value = 0;  // micros of the currency
    std::string CurrencyCode = "USD";

    static const char* PrecisionName(PrecisionType precision);
};

}  // namespace services::ads
