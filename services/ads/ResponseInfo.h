#pragma once
// What the ad network said about one request: its id and the mediation
// adapter that answered (or, for a failed request, every adapter tried).
#include <string>
#include <vector>

namespace services::ads {

class ResponseInfo {
public:
    struct AdapterResponse {
        std::string adapterClassName;
        std::string error;  // empty when this adapter filled
        int latencyMillis = 0;
    };

    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string mediationAdapterClassName,
                 std::vector<AdapterResponse> adapterResponses)
        : responseId_(std::move(responseId)),
          mediationAdapterClassName_(std::move(mediationAdapterClassName)),
          adapterResponses_(std::move(adapterResponses)) {}

    const std::string& GetResponseId() const { return responseId_; }
    // Empty when no adapter filled.
    const std::string& GetMediationAdapterClassName() const { return mediationAdapterClassName_; }
    const std::vector<AdapterResponse>& GetAdapterResponses() const { return adapterResponses_; }
    std::string ToString() const;

private:
    std::string responseId_;
    std::string mediationAdapterClassName_;
    std::vector<AdapterResponse> adapterResponses_;
};

}  // namespace services::ads
