#pragma once
// A web GET awaited by routines:
//
//   auto request = net::WebRequest::Get("https://example.org/ad/1.json");
//   co_await request->Wait();
//   if (request->result() == net::WebResult::Success && request->responseCode() == 200) ...
//
// Only https is spoken, redirects included, and the peer's certificate and host name are
// always checked: against the system's authorities, or against the one file named in the
// options (a development server's own certificate). Transfers advance once a frame on the
// main thread; nothing here starts a thread of its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine::net {

struct WebRequestOptions {
    // PEM file of the authorities to trust instead of the system's; empty for the system's.
    std::string caFile;
    long connectTimeoutSeconds = 10;
    long timeoutSeconds = 30;
    // Answers longer than this fail instead of filling memory.
    std::size_t maxBodyBytes = std::size_t{32} << 20;
};

enum class WebResult {
    InProgress,
    Success,          // an HTTP answer arrived (any status: check responseCode)
    ConnectionError,  // no answer: refused, unreachable, TLS refused, timed out, cut short
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Waits until the request has finished, one way or the other.
    WaitUntil Wait();
    // Advances every transfer and tells whether this one has finished.
    bool isDone();
    // Stops the transfer; it finishes as a connection error "Request aborted".
    void Abort();

    const std::string& url() const { return url_; }
    WebResult result() const { return result_; }
    long responseCode() const { return responseCode_; }
    // What went wrong when result() is ConnectionError.
    const std::string& error() const { return error_; }
    const std::vector<std::uint8_t>& data() const { return body_; }
    std::string text() const { return {body_.begin(), body_.end()}; }

private:
    friend class WebTransport;
    WebRequest(std::string url, WebRequestOptions options);
    void Start();
    void Finish(WebResult result, long responseCode, std::string error);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);

    std::string url_;
    WebRequestOptions options_;
    void* easy_ = nullptr;  // the CURL handle while the transfer runs
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::vector<std::uint8_t> body_;
    bool bodyTooLong_ = false;
    char errorBuffer_[256] = {};
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

// Advances every running transfer; the routines' waits do this themselves.
void PumpTransfers();
// Blocks up to `milliseconds` until a running transfer has something to do, then advances
// them all. For tools and tests that run frames faster than the network answers.
void WaitForTransfers(int milliseconds);
// Transfers that have not finished yet.
int RunningTransfers();

}  // namespace engine::net
