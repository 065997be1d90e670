/*
 * Drives the web requests through one shared libcurl multi handle. requests_ maps each easy handle
 * to its WebRequest without owning the request, and Add and Remove keep that map in step with the
 * multi handle. Pump advances the transfers and passes each outcome to WebRequest::Finish, which
 * also frees the easy handle. There is no locking, so calls have to stay on one thread.
 */
#include "engine/net/WebTransport.h"

#include <curl/curl.h>

#include "engine/net/WebRequest.h"

namespace engine::net {

WebTransport& WebTransport::Get() {
    static WebTransport transport;
    return transport;
}

WebTransport::WebTransport() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

// Requests still registered lose their handle here without being finished. Nulling easy_ keeps
// their own destructors from freeing it again or calling back into the transport.
WebTransport::~WebTransport() {
    for (auto& [easy, request] : requests_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        request->easy_ = nullptr;
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

bool WebTransport::Add(WebRequest& request, void* easy) {
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy)) != CURLM_OK)
        return false;
    requests_[easy] = &request;
    return true;
}

// A handle that is not in the map is ignored, so removing one twice does nothing.
void WebTransport::Remove(void* easy) {
    if (requests_.erase(easy))
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
}

void WebTransport::Pump() {
    if (requests_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out because the message is no longer valid once Remove has
        // taken the handle off the multi handle.
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        auto found = requests_.find(easy);
        if (found == requests_.end()) continue;
        WebRequest* request = found->second;
        long status = 0;
        // The status has to be read before Finish frees the handle.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        Remove(easy);
        if (code == CURLE_OK) {
            // An HTTP error such as 404 also lands here, since libcurl counts any complete answer
            // as a success by default.
            request->Finish(WebResult::Success, status, {});
        } else {
            // The length flag comes first because libcurl knows that case only as a write error;
            // its generic text serves when the buffer is empty.
            std::string error = request->bodyTooLong_      ? "the answer is longer than allowed"
                                : request->errorBuffer_[0] ? request->errorBuffer_
                                                           : curl_easy_strerror(code);
            request->Finish(WebResult::ConnectionError, status, std::move(error));
        }
    }
}

void WebTransport::Wait(int milliseconds) {
    // With nothing running, the poll would just sleep through the whole timeout.
    if (requests_.empty()) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
    Pump();
}

void PumpTransfers() {
    WebTransport::Get().Pump();
}

void WaitForTransfers(int milliseconds) {
    WebTransport::Get().Wait(milliseconds);
}

int RunningTransfers() {
    return WebTransport::Get().running();
}

}  // namespace engine::net
