/*
 * Maps numeric ad error codes to fixed message texts and renders errors as JSON-like text. The
 * load error reuses the base rendering and adds the response to it.
 */
#include "services/ads/AdError.h"

namespace services::ads {

std::string AdError::MessageFor(int code) {
    switch (code) {
        case 0:
            return "Internal error.";
        case 1:
            return "Invalid request.";
        case 2:
            return "Network error.";
        case 3:
            return "No fill.";
        case 8:
            return "App ID missing.";
        case 9:
            return "Mediation no fill.";
        case 10:
            return "Request ID mismatch.";
        case 11:
            return "Invalid ad string.";
        // Codes without a text of their own still give a readable message: 5 becomes "Error 5."
        default:
            return "Error " + std::to_string(code) + ".";
    }
}

std::string AdError::ToString() const {
    return "{ \"Code\": " + std::to_string(code_) + ", \"Message\": \"" + message_ +
           "\", \"Domain\": \"" + kDomain + "\", \"Cause\": \"null\" }";
}

std::string LoadAdError::ToString() const {
    std::string base = AdError::ToString();
    // The base text ends in a space and a brace, so dropping two characters reopens the object for
    // one more field.
    base.erase(base.size() - 2);  // the closing " }"
    return base + ", \"Response Info\": " + (responseInfo_ ? responseInfo_->ToString() : "null") +
           " }";
}

}  // namespace services::ads
