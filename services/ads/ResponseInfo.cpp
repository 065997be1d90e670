/*
 * Formats one request's outcome as a single line of JSON-like text, listing the adapters in their
 * stored order.
 */
#include "services/ads/ResponseInfo.h"

namespace services::ads {

std::string ResponseInfo::ToString() const {
    std::string text = "{ \"Response ID\": \"" + responseId_ +
                       "\", \"Mediation Adapter Class Name\": \"" + mediationAdapterClassName_ +
                       "\", \"Adapter Responses\": [";
    for (std::size_t i = 0; i < adapterResponses_.size(); ++i) {
        const AdapterResponse& r = adapterResponses_[i];
        // The first entry follows a space, later ones a comma: "[ {...}, {...} ]". An empty error
        // prints as the quoted word "null".
        text += std::string(i ? ", " : " ") + "{ \"Adapter\": \"" + r.adapterClassName +
                "\", \"Latency\": " + std::to_string(r.latencyMillis) +
                ", \"Ad Error\": " + (r.error.empty() ? "\"null\"" : "\"" + r.error + "\"") + " }";
    }
    return text + " ] }";
}

}  // namespace services::ads
