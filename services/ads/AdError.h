#pragma once
// Why an advert could not be loaded or shown: the ad network's error code and
// message. A load error also carries the response of the request.
#include <optional>
#include <string>

#include "services/ads/ResponseInfo.h"

namespace services::ads {

class AdError {
public:
    static constexpr const char* kDomain = "com.google.android.gms.ads";

    AdError(int code, std::string message) : code_(code), message_(std::move(message)) {}
    virtual ~AdError() = default;

    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    const char* GetDomain() const { return kDomain; }
    virtual std::string ToString() const;

    // The network's own message for a code ("No fill.").
    static std::string MessageFor(int code);

private:
    int code_;
    std::string message_;
};

class LoadAdError : public AdError {
public:
    LoadAdError(int code, std::string message, std::optional<ResponseInfo> responseInfo)
        : AdError(code, std::move(message)), responseInfo_(std::move(responseInfo)) {}

    // None when the request never reached the network (an invalid request).
    const ResponseInfo* GetResponseInfo() const {
        return responseInfo_ ? &*responseInfo_ : nullptr;
    }
    std::string ToString() const override;

private:
    std::optional<ResponseInfo> responseInfo_;
};

}  // namespace services::ads
